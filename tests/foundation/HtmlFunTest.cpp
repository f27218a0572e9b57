/*
 * Checks the helpers that take HTML source apart as plain text: stripping tags, finding a title,
 * sorting links, fetching earlier wording from comments and adding a character-set mark. Most
 * tests run a table of inputs through one or more functions and print the input or its name when a
 * check fails. The tables hold much broken or unusual markup, because the results for it are as
 * fixed as those for well-formed source. The tests share no state and can run in any order.
 */
#include "foundation/ptHtmlFun.h"

#include <gtest/gtest.h>

using namespace ptHtmlFun;

TEST(HtmlFunTags, TagRemovalEdgeCases) {
    // The columns tags, html and text are the results of the three functions below for the same
    // input. All three drop the tags and trim the ends. DeleteHtmlFromString also removes &nbsp;
    // in whatever case it is written, while the other two keep it. An unclosed tag swallows the
    // rest, so "a <b" leaves "a", and a stray ">" disappears.
    struct Case {
        QString in, tags, html, text;
    } cases[] = {
        {"<b>bold</b> text", "bold text", "bold text", "bold text"},
        {"2 > 1", "2  1", "2  1", "2  1"},
        {"a <b", "a", "a", "a"},
        {"  <p> x </p>  ", "x", "x", "x"},
        {"a<>b", "ab", "ab", "ab"},
        {"<a><b>c</b></a>>d", "cd", "cd", "cd"},
        {"A&NBSP;B", "A&NBSP;B", "AB", "A&NBSP;B"},
        {"x&nbsp;<i>y</i>&Nbsp;", "x&nbsp;y&Nbsp;", "xy", "x&nbsp;y&Nbsp;"},
        {"a<BR>b<br>c", "abc", "abc", "a\r\nb\r\nc"},
        {"a<br/>b", "ab", "ab", "ab"},
        {"<br>a<br>", "a", "a", "a"},
        {"<<a>b>c", "bc", "bc", "bc"},      // a "<" inside a tag opens nothing new
        {"a<b<c>d>e", "ade", "ade", "ade"}, // the first ">" ends the tag, the second is dropped
        {"><", "", "", ""},
        {"x<y>>z", "xz", "xz", "xz"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeleteHtmlTegsFromString(c.in), c.tags) << c.in.toStdString();
        EXPECT_EQ(DeleteHtmlFromString(c.in), c.html) << c.in.toStdString();
        // Here <br> becomes a line break in either case, but <br/> is removed like other tags.
        // Breaks at the ends fall to the trimming, so "<br>a<br>" gives just "a".
        EXPECT_EQ(KordoHtmlToText(c.in), c.text) << c.in.toStdString();
    }
}

TEST(HtmlFunTags, SpaceToHtmlSpace) {
    EXPECT_EQ(SpaceToHtmlSpace(""), "&nbsp;");
    // Text of nothing but white space is replaced as a whole; other text keeps its outer blanks.
    EXPECT_EQ(SpaceToHtmlSpace(" \t"), "&nbsp;");
    EXPECT_EQ(SpaceToHtmlSpace(" a "), " a ");
}

TEST(HtmlFunTitle, TitleCentreOrNone) {
    const QString none = QString::fromUtf8("Документ без заголовка");
    // Pushes what follows out of the searched first 1000 characters. In the case cut at 1000,
    // "<title>" and 990 letters take up 997, so the closing tag is not complete within the limit
    // and no title is found.
    const QString padding(1000, u'x');
    // A title wins over a centred text and is returned as written, outer blanks included. The
    // centred text is a fallback: it loses its tags and &nbsp;, its line break becomes one blank
    // and it is put in lower case. The title tag counts in lower case alone, the centre tag in
    // mixed case too.
    struct Case {
        const char* name;
        QString source, title;
    } cases[] = {
        {"title", "<html><head><title> Таможенный кодекс </title></head>",
         QString::fromUtf8(" Таможенный кодекс ")},
        {"title and centre", "<title>T</title><center>C</center>", "T"},
        {"upper-case title tag", "<TITLE>T</TITLE><p>", none},
        {"centre", "<body><CENTER><b>ПРИКАЗ</b>\r\n№&nbsp;5</Center>", QString::fromUtf8("приказ №5")},
        {"closing title only", "<p>see /title here</p>", ""}, // "title" found inside "/title": empty
        {"nothing", "<html><body>text</body></html>", none},
        {"title beyond 1000", "<html>" + padding + "<title>Late</title>", none},
        {"title cut at 1000", "<title>" + QString(990, u'a') + "</title>", none},
        {"centre inside 1000, title beyond", "<center>Mid</center>" + padding + "<title>Late</title>", "mid"},
        {"empty", "", none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetTitleFromDocSource(c.source), c.title) << c.name;
}

TEST(HtmlFunLinks, HrefKindsAndFileNames) {
    // The place of the first "#" decides: none means a file, at the start a spot in the same
    // document, further on both. The file name is what stands before it, so it is empty for "#p5"
    // and for an empty link.
    struct Case {
        QString href;
        TRefType kind;
        QString fileName;
    } cases[] = {
        {"RQ020214.htm", rfFile, "RQ020214.htm"},
        {QString::fromUtf8("RQ020214.htm#прил1"), rfFileDoc, "RQ020214.htm"},
        {"#p5", rfDoc, ""},
        {"a#b#c", rfFileDoc, "a"},
        {"", rfFile, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetKindOfRef(c.href), c.kind) << c.href.toStdString();
        EXPECT_EQ(GetFileNameFromHotSpotHref(c.href), c.fileName) << c.href.toStdString();
    }

    // The name starts after the last slash of either kind and ends at the first "#"; a path ending
    // in a slash has no name.
    struct Url {
        QString url, name;
    } urls[] = {
        {"C:\\Kordo\\RQ1.htm", "RQ1.htm"},
        {"file:///C:/Kordo/RQ2.htm#a", "RQ2.htm"},
        {"C:\\dir/sub\\x/RQ3.htm#p1#p2", "RQ3.htm"},
        {"RQ4.htm", "RQ4.htm"},
        {"dir/", ""},
    };
    for (const auto& c : urls)
        EXPECT_EQ(GetFileNameFromURL(c.url), c.name) << c.url.toStdString();
}

TEST(HtmlFunComments, PrevEditText) {
    // Red3 is never closed, so it gives the same empty result as the unknown Red9. The blank after
    // the mark belongs to the returned text.
    const QString src = "<p>new<!--Red1 old text-->more<!--Red2 second--><!--Red3 open";
    EXPECT_EQ(GetPrevEditText(src, "Red1"), " old text");
    EXPECT_EQ(GetPrevEditText(src, "Red2"), " second");
    EXPECT_EQ(GetPrevEditText(src, "Red3"), "");
    EXPECT_EQ(GetPrevEditText(src, "Red9"), "");
}

TEST(HtmlFunMeta, CodePageMarkAfterTheHeadTag) {
    const QString meta = KordoWin1251MetaTeg;
    // The mark goes right behind the head tag, which is known in the spellings head, HEAD and Head
    // but not hEAd. Source that already names windows-1251, or has no head tag, comes back
    // unchanged.
    struct Case {
        QString in, out;
    } cases[] = {
        {"<html><head><title>t</title>", "<html><head>\r\n    " + meta + "\r\n<title>t</title>"},
        {"<HTML><HEAD></HEAD>", "<HTML><HEAD>\r\n    " + meta + "\r\n</HEAD>"},
        {"<Head>x", "<Head>\r\n    " + meta + "\r\nx"},
        {"<hEAd>x", "<hEAd>x"},
        {"<head><meta charset=windows-1251>", "<head><meta charset=windows-1251>"},
        {"no head", "no head"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InsertMyKordoToWordMetaToString(c.in), c.out) << c.in.toStdString();
    // Spelled out in full, because the table above builds its expectations from the constant
    // itself and would not notice a change to it.
    EXPECT_EQ(KordoWin1251MetaTeg,
              "<META http-equiv=\"content-type\" content=\"text/html\"; charset=\"windows-1251\">");
}
