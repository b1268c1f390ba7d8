// The text functions used on web content, headers and settings texts, in one include.
#pragma once
#include "text/core/entities.h"
#include "text/core/marker_scanner.h"
#include "text/core/text_fields.h"
#include "text/core/trim.h"
#include "text/core/upper_case.h"
#include "text/core/url_form.h"
