#pragma once
// The client of the publisher's online register of customs values: the register request (an
// HTML table of entries for a goods code, description and countries) and the minimum-value
// request of the goods card, over HTTPS with verified certificates.
//
// The service's address is the contact host of the program; KORDO_REESTR_URL (an https:// base
// address) replaces it and KORDO_REESTR_CA names a PEM file of extra trusted authorities, for
// tests and local runs. Every value in a request is percent-encoded from UTF-8.

#include <QString>
#include <QUrl>

#include <optional>

namespace ptSiteFun {

// Base64 of the UTF-8 bytes of s, with CR LF after every 76 output characters (none at the end).
QString ptEncode64(const QString& s);

// Checks the inputs of a register request; shows the first failing message and returns false.
// Lengths are counted in characters.
bool CheckZaprosParams(const QString& G33, const QString& G31Name, const QString& G15a, const QString& G34);

// The installation values sent as In1 to In4: the program's name and version, the data version
// and the platform. They name neither the user nor the machine.
struct TInstallation {
    QString In1, In2, In3, In4;
};
TInstallation InstallationValues();

// The service's base address ("https://host[:port][/prefix]", no trailing "/"), from
// KORDO_REESTR_URL when set. Empty, with the reason in *error, when the override is no https
// address.
QString ReestrServiceBase(QString* error = nullptr);

// A value as it travels in the query: UTF-8, every byte except letters, digits and "-._~"
// percent-encoded.
QString QueryValue(const QString& value);

// The query texts, beginning with "?&": every key of the register request, the minimum-value
// request's keys only where their value is not empty. G31Name travels as ptEncode64 in both.
QString ReestrTCQuery(const QString& In1, const QString& In2, const QString& In3, const QString& In4,
                      const QString& G33, const QString& G31Name, const QString& G15a, const QString& G34);
QString MinCenaQuery(const QString& CompCode1, const QString& CompCode2, const QString& CompCode3,
                     const QString& CompCode4, const QString& G33, const QString& G31Name,
                     const QString& G15a, const QString& G34);

inline const QString ReestrTCPath = QStringLiteral("/iGtdBase/iShowBase.php/GetReestrTC");
inline const QString MinCenaPath = QStringLiteral("/iGtdBase/iGetRtcForEdit.php/GetRtcForEdit");

// Time allowed for one whole answer; tests shorten it.
extern int RequestTimeoutMs;
// Largest answer accepted.
inline constexpr qint64 MaxAnswerBytes = 8LL * 1024 * 1024;

// True when a register answer ends inside a table: one is opened after the last one closed, as
// in an answer cut in the middle of a row.
bool EndsInsideTable(const QString& answer);

// The register request. Returns the answer text (an HTML fragment), or nothing after showing
// one message with the reason when the request fails in any way (bad address, TLS, refused,
// time-out, HTTP error, answer too large, answer cut short: broken off, or ending inside its
// table).
std::optional<QString> SelectDataFromReestrTC(const QString& In1, const QString& In2, const QString& In3,
                                              const QString& In4, const QString& G33, const QString& G31Name,
                                              const QString& G15a, const QString& G34);

// The minimum-value request; the four CompCode values travel as In1 to In4. Returns the answer
// text, or nothing after showing one message, as above.
std::optional<QString> ShowMinCenaFromReestrTCInEdit(const QString& CompCode1, const QString& CompCode2,
                                                     const QString& CompCode3, const QString& CompCode4,
                                                     const QString& G33, const QString& G31Name,
                                                     const QString& G15a, const QString& G34);

} // namespace ptSiteFun
