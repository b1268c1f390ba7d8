// The text functions used on web content, headers and settings texts, in one include.
#pragma once
#include "net/core/entities.h"
#include "net/core/marker_scanner.h"
#include "net/core/text_fields.h"
#include "net/core/upper_case.h"
#include "net/core/url_form.h"
