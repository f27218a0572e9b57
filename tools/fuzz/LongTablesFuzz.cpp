// libFuzzer target: the table cutter keeps every tag and all the text of its input, in order
// (see TagOrder.h). Built and run by scripts/fuzz-long-tables.

#include "platform/html/CanonicalPage.h"
#include "platform/html/LongTables.h"
#include "tools/fuzz/TagOrder.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The cutter reads pages as the viewer's reading of them writes them.
    const QString html = platform::html::CanonicalPage(
        QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    // Small parts, rows and costs, so that short inputs are cut often, and cells within.
    const QString cut = platform::html::SplitLongTables(html, 6, 4, 2, 60);
    const QString lost = kordo::fuzz::LostByTheCut(html, cut);
    if (!lost.isEmpty()) {
        const auto shown = [](QString text) {
            for (QChar& c : text)
                if (c.unicode() < 0x20 || !c.isPrint())
                    c = u'~';
            return text;
        };
        std::fprintf(stderr, "the cut lost %s\nof: %s\nin: %s\n", qPrintable(lost), qPrintable(shown(html)),
                     qPrintable(shown(cut)));
        std::abort();
    }
    return 0;
}
