#pragma once
// The body of an HTTP answer sent compressed (Content-Encoding gzip or deflate), inflated here
// with a bound: the client asks for compressed answers itself, so the network layer hands them
// over as sent and nothing inflates past the limit.

#include <QByteArray>

namespace platform::net {

enum class Inflated { Ok, TooLarge, Invalid };

// Inflates body as the Content-Encoding value names it ("gzip", "x-gzip", "deflate"; empty or
// "identity": as it is) into *out, never past maxSize bytes. Invalid for data that does not
// inflate whole or an encoding this client does not ask for.
Inflated decodeContent(const QByteArray& body, const QByteArray& contentEncoding, qint64 maxSize,
                       QByteArray* out);

// The Accept-Encoding value the client sends.
inline constexpr char AcceptedEncodings[] = "gzip, deflate";

} // namespace platform::net
