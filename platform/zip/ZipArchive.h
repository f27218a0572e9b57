#pragma once
// ZIP archives over libzip: the reader keeps an archive open for the whole run and extracts
// entries into memory or into a folder; the writer builds a new archive from streams.
// Entries may be stored or deflated, and encrypted with the traditional PKWARE scheme.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform::zip {

enum class ExtractStatus {
    Ok,
    NotFound,      // no entry of that name
    WrongPassword, // the password does not decrypt the entry
    Damaged,       // CRC mismatch, bad compressed data, truncated archive
    TooLarge,      // the entry is larger than the limit the caller allows
    NotOpen,       // the archive is not open
    WriteFailed,   // extraction to a folder: the file could not be written
    Refused,       // extraction to a folder: unsafe name, or the file exists and may not be overwritten
};

struct ExtractResult {
    ExtractStatus status = ExtractStatus::NotOpen;
    QByteArray data;  // the entry's bytes when status is Ok (in-memory extraction)
    QString message;  // a readable explanation of a failure
    qint64 size = -1; // TooLarge: the entry's size as the archive records it; -1 otherwise
    bool ok() const { return status == ExtractStatus::Ok; }
};

// Why an archive could not be opened.
enum class OpenFailure {
    None,       // it opened
    Unreadable, // no such file, or it cannot be read
    Damaged,    // the file is there but is no consistent archive (broken directory, names twice, ...)
};

// Default upper bound of one entry's uncompressed size.
inline constexpr qint64 DefaultMaxEntrySize = 256LL * 1024 * 1024;

class ZipReader {
public:
    ZipReader();
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Opens the archive read-only and keeps it open. False (with errorString) when it fails.
    bool open(const QString& path);
    void close();
    bool isOpen() const;
    QString errorString() const;
    OpenFailure openFailure() const;
    // After an open that failed as Damaged: the entry names the archive holds more than once
    // (empty when its directory could not be read at all).
    QStringList duplicateEntryNames() const;
    // The names of the open archive that no archive of files should hold: absolute, with a drive
    // letter, a ".." component and the like. An archive holding one has been tampered with.
    QStringList unsafeEntryNames() const;

    // Password used for encrypted entries (empty: none).
    void setPassword(const QByteArray& password);

    // Entry names as stored.
    QStringList entryNames() const;
    // Finds an entry without regard to letter case, "/" and "\\" alike; -1 when absent.
    qint64 findEntry(const QString& name) const;
    bool contains(const QString& name) const { return findEntry(name) >= 0; }

    // Extracts one entry into memory, checking its CRC; never returns partial data as Ok.
    ExtractResult extract(const QString& name, qint64 maxSize = DefaultMaxEntrySize) const;

    // Extracts one entry to targetFolder/<entry name>. Refuses names that are absolute, hold
    // "..", a drive letter or are empty, and never writes outside targetFolder. An existing file is
    // overwritten only when overwrite is true. Subfolders of the entry name are created.
    ExtractResult extractToFolder(const QString& name, const QString& targetFolder, bool overwrite = false,
                                  qint64 maxSize = DefaultMaxEntrySize) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

enum class Compression { Stored, Deflated };

class ZipWriter {
public:
    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Entries added from now on are encrypted with this password (traditional PKWARE);
    // an empty password writes them unencrypted.
    void setPassword(const QByteArray& password);
    // Adds one entry; the data are copied.
    void addEntry(const QString& name, const QByteArray& data, Compression c = Compression::Deflated);
    // Writes the archive through a temporary file in the same folder, flushed to the disk before
    // a rename, so an existing archive is replaced only by a complete one. The temporary name is
    // short: any archive name the folder takes can be written. False (with errorString) on failure.
    bool writeTo(const QString& path);
    QString errorString() const;
    // The system's error number of the last failure (ENOSPC for a full disk, ...); 0 when the
    // failure had none.
    int errorCode() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform::zip
