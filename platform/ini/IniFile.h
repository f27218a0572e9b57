#pragma once
// INI files with the semantics of the Windows profile routines: sections and keys are found
// without regard to letter case, values are kept as written, and every section and key the
// program does not know stays in its place. A missing file reads as empty.
// Files are read with BOM detection (Windows-1251 without one) and written in Windows-1251.

#include <QString>
#include <QStringList>
#include <vector>

namespace platform::ini {

class IniFile {
public:
    IniFile() = default;
    // Loads the file at once; a missing or unreadable file gives an empty document.
    explicit IniFile(const QString& path);

    QString fileName() const { return path; }
    bool load(const QString& path);
    // The file exists but could not be read (too large, no rights, ...): save() refuses to replace
    // it. readError() is the system's error number of that failure (EFBIG when it is too large).
    bool isUnreadable() const { return unreadable; }
    int readError() const { return readErrno; }
    // Writes the document back to its file (through a temporary file and a rename).
    bool save() const;
    bool saveAs(const QString& path) const;
    // The system's error number of the last failed save (ENOSPC, EFBIG, EROFS, EACCES, ...); 0 when
    // it is not known.
    int saveError() const { return saveErrno; }

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // The value as written (blanks around the value are removed, as the profile routines do).
    QString readString(const QString& section, const QString& key, const QString& def) const;
    // A value that is missing or is no whole number reads as def.
    int readInteger(const QString& section, const QString& key, int def) const;
    // "1"/"0" (and any other number, non-zero being true); other texts read as def.
    bool readBool(const QString& section, const QString& key, bool def) const;

    // Writes change the document in memory; save() writes the file.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value); // "1" or "0"
    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);

    // The document as text, lines joined by CR LF.
    QString toText() const;
    void fromText(const QString& text);

private:
    struct Line {
        QString raw; // the line as read, for comments and blank lines
        QString key; // empty for a non key line
        QString value;
    };
    struct Section {
        QString name; // empty for lines before the first section header
        std::vector<Line> lines;
        QString headerRaw;  // the header line as read ("[name]" for a new section)
        bool headed = true; // false only for the lines before the first section header
    };
    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;

    QString path;
    std::vector<Section> sectionList;
    bool unreadable = false; // the file exists but could not be read: save() would lose it
    int readErrno = 0;
    mutable int saveErrno = 0;
};

} // namespace platform::ini
