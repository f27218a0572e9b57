// The row records of the certificate lists.

#include "shell/ArchiveListRecords.h"

#include <gtest/gtest.h>

namespace {

// Adds nothing to its base; the next test attaches one to a row so that the row already holds an
// object that is not a licence record.
struct Tagged : TStringListObject {};

} // namespace

// Four cuts give five fields at most. "01|02|RQ1.htm" has two separators, so RQ1.htm lands in
// FileName and both DocName and Prim come back empty.
TEST(ArchiveListRecords, LinesAreCutAtTheirFirstFourSeparators) {
    struct Case {
        QString line;
        QString minKod, maxKod, fileName, docName, prim;
    };
    const Case cases[] = {
        {"8703|8703999999|RQ000111.htm|Перечень|Примечание", "8703", "8703999999", "RQ000111.htm", "Перечень",
         "Примечание"},
        // Everything after the fourth separator is the note, separators included.
        {"01|02|RQ1.htm|Док|а|б|", "01", "02", "RQ1.htm", "Док", "а|б|"},
        {"01|02|RQ1.htm|Док|", "01", "02", "RQ1.htm", "Док", ""},
        {"||||", "", "", "", "", ""},
        // Fewer separators: the rest fills the next field, the later ones stay empty.
        {"01|02|RQ1.htm", "01", "02", "RQ1.htm", "", ""},
        {"только текст", "только текст", "", "", "", ""},
        {"", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        const CustType::TLicenRec r = ArchiveListRecords::PrepareLicenRec(c.line);
        // The fields are gathered in line order, so a value that slips into a neighbouring field
        // fails the comparison.
        const QStringList got{r.MinKod, r.MaxKod, r.FileName, r.DocName, r.Prim};
        EXPECT_EQ(got, QStringList({c.minKod, c.maxKod, c.fileName, c.docName, c.prim}))
            << c.line.toStdString();
    }
}

TEST(ArchiveListRecords, EveryLineGetsItsOwnRecordAndKeepsItsText) {
    TStringList list;
    list.AddObject("4203|4203999999|RQ2.htm|Второй|",
                   std::make_shared<Tagged>()); // a stale object is replaced
    list.Add("8703|8703999999|RQ1.htm|Первый|Прим");
    ArchiveListRecords::PrepareSlSertWithObjects(list);

    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], "4203|4203999999|RQ2.htm|Второй|");
    EXPECT_EQ(list[1], "8703|8703999999|RQ1.htm|Первый|Прим");
    // The records are reached through pointers, and the ASSERT_NE checks end the test before a
    // null one is dereferenced.
    const CustType::TLicenRec* first = ArchiveListRecords::LicenRecOf(list, 0);
    const CustType::TLicenRec* second = ArchiveListRecords::LicenRecOf(list, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->FileName, "RQ2.htm");
    EXPECT_EQ(second->DocName, "Первый");
    EXPECT_EQ(second->Prim, "Прим");
    // With two rows, 2 is the first index past the end. It and -1 give null instead of reading
    // outside the list.
    EXPECT_EQ(ArchiveListRecords::LicenRecOf(list, 2), nullptr);
    EXPECT_EQ(ArchiveListRecords::LicenRecOf(list, -1), nullptr);

    // An empty list is accepted and gains no rows.
    TStringList empty;
    ArchiveListRecords::PrepareSlSertWithObjects(empty);
    EXPECT_EQ(empty.Count(), 0);
}
