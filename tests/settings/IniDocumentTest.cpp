/*
 * Checks the INI text model by parsing a literal text, editing it through setValue and comparing
 * what serialize or a second parse gives. Section and key names match in either case, and an edit
 * touches only the line of its key or adds one below the last entry of its section. Expected texts
 * are compared byte for byte, so a change in spacing, order or blank lines shows here.
 */
#include "settings/IniDocument.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace maruclock {
namespace {

TEST(IniDocumentTest, ReadsSectionsKeysAndValues)
{
    // The text opens with a UTF-8 byte order mark and mixes both kinds of line end. Loose stands
    // above the first header and is still found under General.
    const IniDocument doc = IniDocument::parse(
        "\xEF\xBB\xBF; a comment\r\n"
        "Loose = before any header\n"
        "[General]\n"
        "  Round = -1  \n"
        "round=0\n"
        "# another comment\n"
        "not an entry\n"
        "Caption=a;b # c\n"
        "[Window]\n"
        "X=10\n");
    EXPECT_EQ(doc.value("General", "Round"), "-1"); // the first of duplicates counts
    EXPECT_EQ(doc.value("general", "ROUND"), "-1");
    EXPECT_EQ(doc.value("General", "Loose"), "before any header");
    // A ; or # starts a comment only at the beginning of a line; within a value both are text.
    EXPECT_EQ(doc.value("General", "Caption"), "a;b # c");
    EXPECT_EQ(doc.value("Window", "X"), "10");
    EXPECT_EQ(doc.value("General", "X"), std::nullopt);
    EXPECT_EQ(doc.value("Other", "Round"), std::nullopt);
}

TEST(IniDocumentTest, EditingKeepsEverythingElse)
{
    const std::string text = "; mine\n[Window]\nX=10\n\n[General]\nRound=-1\nUnknown=kept\n\n; trailing\n";
    IniDocument doc = IniDocument::parse(text);
    EXPECT_EQ(doc.serialize(), text);
    // Round is replaced on its own line. Beep is new and goes below Unknown, the last entry, so
    // the blank line and the trailing comment stay behind it.
    doc.setValue("General", "Round", "0");
    doc.setValue("General", "Beep", "-1");
    doc.setValue("Window", "Y", "20");
    EXPECT_EQ(doc.serialize(),
        "; mine\n[Window]\nX=10\nY=20\n\n[General]\nRound=0\nUnknown=kept\nBeep=-1\n\n; trailing\n");
}

TEST(IniDocumentTest, NewSectionsAreAppended)
{
    // An empty text and a document made empty are the same.
    for (IniDocument doc : {IniDocument::parse(""), IniDocument()}) {
        doc.setValue("General", "Round", "-1");
        // A blank line is put before [Window] but none before [General], which starts the text.
        doc.setValue("Window", "X", "1");
        EXPECT_EQ(doc.serialize(), "[General]\nRound=-1\n\n[Window]\nX=1\n");
    }
}

TEST(IniDocumentTest, EditsLeaveEveryOtherKeyWhereItIs)
{
    // Lines made longer and shorter, and added, before the keys read afterwards.
    IniDocument doc = IniDocument::parse("[A]\n  one = 1\ntwo=2\n[B]\nthree=3\n");
    doc.setValue("A", "one", std::string(100, 'x'));
    doc.setValue("A", "added", "4");
    // ONE finds the line of one, which keeps its spelling while its value shrinks from 100
    // characters to none.
    doc.setValue("A", "ONE", "");
    doc.setValue("C", "five", "5");
    doc.setValue("B", "six", "6");
    doc.setValue("c", "seven", "7");
    const std::string text = "[A]\none=\ntwo=2\nadded=4\n[B]\nthree=3\nsix=6\n\n[C]\nfive=5\nseven=7\n";
    EXPECT_EQ(doc.serialize(), text);
    for (const IniDocument& read : {doc, IniDocument::parse(text)}) {
        EXPECT_EQ(read.value("A", "one"), "");
        EXPECT_EQ(read.value("A", "two"), "2");
        EXPECT_EQ(read.value("A", "added"), "4");
        EXPECT_EQ(read.value("B", "three"), "3");
        EXPECT_EQ(read.value("B", "six"), "6");
        EXPECT_EQ(read.value("C", "five"), "5");
        EXPECT_EQ(read.value("C", "seven"), "7");
    }
}

TEST(IniDocumentTest, EveryStringReadsBackAsWritten)
{
    // The text with a NUL needs its length, 3 + 1 + 4 = 8, or it would end at the NUL.
    const std::string values[] = {"", "plain", "時間になりました", " leading", "trailing ", "\"quoted\"",
        "back\\slash\\", "two\nlines\r\n", "tab\there", std::string("nul\0byte", 8), "\\n literally", "=", "\"",
        "\\\"", " \" ", "[section]", "; not a comment", "\xFF\xFE invalid UTF-8"};
    for (const std::string& value : values) {
        IniDocument doc = IniDocument::parse("");
        doc.setValue("General", "Caption", value);
        const IniDocument reread = IniDocument::parse(doc.serialize());
        EXPECT_EQ(reread.value("General", "Caption"), value) << doc.serialize();
        const std::string text = doc.serialize();
        // The header and the entry end one line each, so 2 shows that line breaks inside a value
        // were not written raw.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << "one line per value: " << text;
    }
}

TEST(IniDocumentTest, HandWrittenQuotesAreStripped)
{
    EXPECT_EQ(IniDocument::parse("Caption=\"  spaced  \"").value("General", "Caption"), "  spaced  ");
    // Only a pair of quotes around the whole value is stripped; a lone opening quote stays part of
    // the text.
    EXPECT_EQ(IniDocument::parse("Caption=\"unterminated").value("General", "Caption"), "\"unterminated");
    EXPECT_EQ(IniDocument::parse("Caption=say \"hi\"").value("General", "Caption"), "say \"hi\"");
}

} // namespace
} // namespace maruclock
