#pragma once
// A page loaded into a viewer set up as the program's document viewers are, through one of the
// viewer's public loading calls, and the fingerprint of what the viewer shows once the load has
// ended: of the whole document, laid out to its end, whether the page loaded at once or first in
// part (see HtmlViewer.h).

#include "platform/html/HtmlViewer.h"
#include "tests/platform/html/DocumentFingerprint.h"

#include <functional>
#include <optional>
#include <string>

namespace KordoTest {

// The size of the viewer the pages are shown in.
inline constexpr int kShownPageWidth = 800;
inline constexpr int kShownPageHeight = 600;

// The processor time a page's load may take before it counts as not loaded (ProcessorTimeWait.h).
inline constexpr int kShownPageTimeoutMs = 300000;

struct ShownPage {
    std::function<void(platform::html::HtmlViewer&)> load;  // one of the viewer's loading calls
    platform::html::HtmlViewer::ImageRequestHandler images; // none: no picture for any image
};

// Shows page in a new viewer of kShownPageWidth x kShownPageHeight with the fonts of the program's
// viewers, waits for the end of its load, and returns the fingerprint of the viewer's document
// (its lines written to dump when given); nothing when the load did not end in time, and then why in
// *notLoaded when given.
std::optional<Fingerprint> FingerprintShown(const ShownPage& page, QIODevice* dump = nullptr,
                                            std::string* notLoaded = nullptr);

} // namespace KordoTest
