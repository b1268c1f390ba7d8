/*
 * Resource number of the PNG used by the imaging tests.
 */
#pragma once
#define IDR_IMAGING_TEST_PNG 9501
