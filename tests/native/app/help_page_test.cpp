/*
 * Checks, row by row, where the copy of a help page gets the refresh tag that jumps to an anchor.
 */
#include "app/core/help_page.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HelpPageCopy, JumpsToTheSectionRightAfterTheHead) {
  const std::string jump = "\n<meta http-equiv=\"refresh\" content=\"0; url=#Ticker\">";
  // Case and attributes of the head tag do not matter, and a header element is not mistaken for
  // it. An unusable anchor (empty, a bare #, no #, quotes, a second #) leaves the page unchanged.
  const struct {
    const char* page;
    const char* anchor;
    std::string copy;
  } rows[] = {
      {"<html><head><title>H</title></head></html>", "#Ticker",
       "<html><head>" + jump + "<title>H</title></head></html>"},
      {"<HTML><HEAD lang=de>x</HEAD>", "#Ticker", "<HTML><HEAD lang=de>" + jump + "x</HEAD>"},
      {"<header>x</header><head>y", "#Ticker", "<header>x</header><head>" + jump + "y"},
      {"<p>ohne Kopf</p>", "#Ticker", jump + "<p>ohne Kopf</p>"},
      {"<head>x", "", "<head>x"},
      {"<head>x", "#", "<head>x"},
      {"<head>x", "Ticker", "<head>x"},
      {"<head>x", "#a\"><script>", "<head>x"},
      {"<head>x", "#Ticker#Bar", "<head>x"},
  };
  for (const auto& r : rows) EXPECT_EQ(app::HelpPageCopy(r.page, r.anchor), r.copy) << r.page << " " << r.anchor;
}

}  // namespace
