#pragma once
// A line field narrower than its text shows only the text's beginning; its hint then shows the
// whole text. While the text fits, the field keeps its own hint, if any.

class QLineEdit;

namespace KordoTariff {

void ShowCutTextAsToolTip(QLineEdit* field);

// Whether the field shows only part of its text.
bool IsTextCut(const QLineEdit* field);

} // namespace KordoTariff
