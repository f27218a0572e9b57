#pragma once
// A list of text lines with the behaviour of the Delphi string list that the program's files
// and lists rely on: Text splits on CR, LF or CR LF and joins with CR LF; name=value lines;
// IndexOf and IndexOfName ignore letter case. Each line may carry an owned object.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TStringListObject {
public:
    virtual ~TStringListObject() = default;
};

// Utf8Or1251 reads bytes that are valid UTF-8 as UTF-8 and any others as Windows-1251 (the code
// page of older lists); it writes UTF-8.
enum class TextEncoding { Ansi1251, Utf8, Utf8Bom, Utf16LeBom, Utf8Or1251 };

class TStringList {
public:
    TStringList() = default;
    TStringList(const TStringList& other);
    TStringList& operator=(const TStringList& other);
    TStringList(TStringList&&) noexcept = default;
    TStringList& operator=(TStringList&&) noexcept = default;

    int Count() const { return static_cast<int>(lines.size()); }
    const QString& operator[](int i) const { return lines.at(static_cast<size_t>(i)).text; }
    void SetStrings(int i, const QString& s) { lines.at(static_cast<size_t>(i)).text = s; }

    int Add(const QString& s);
    int AddObject(const QString& s, std::shared_ptr<TStringListObject> obj);
    void Insert(int index, const QString& s);
    void Delete(int index);
    void Clear();
    void Exchange(int a, int b);
    void Move(int from, int to);
    void AddStrings(const TStringList& other);
    // The lines of other, with their objects, put before line index; the lines after it move once.
    void InsertStrings(int index, TStringList&& other);
    // Takes out count lines from index on; the lines after them move once.
    void DeleteRange(int index, int count);

    // Object of a line (shared: a copied list refers to the same objects).
    std::shared_ptr<TStringListObject> Objects(int i) const {
        return lines.at(static_cast<size_t>(i)).object;
    }
    template <class T> T* ObjectAs(int i) const { return dynamic_cast<T*>(Objects(i).get()); }

    // Case-insensitive search of a whole line; -1 when absent.
    int IndexOf(const QString& s) const;
    // Name part of name=value lines: the text before the first "=" (the whole line when it has none).
    QString Names(int i) const;
    QString ValueFromIndex(int i) const;
    // Case-insensitive search by name; -1 when absent.
    int IndexOfName(const QString& name) const;
    // Value of the first line with that name; empty when absent.
    QString Values(const QString& name) const;
    // Sets the value of the named line, adds the line when absent, deletes it for an empty value.
    void SetValues(const QString& name, const QString& value);

    // All lines, each followed by CR LF.
    QString Text() const;
    // Replaces the lines: split on CR LF, CR or LF; a final line break adds no empty line.
    void SetText(const QString& text);
    QStringList ToQStringList() const;

    // Reading: a BOM decides (UTF-8, UTF-16 LE/BE); without one the bytes are Windows-1251.
    // LoadFromFile returns false when the file cannot be read; the list is then empty.
    void LoadFromBytes(const QByteArray& bytes);
    bool LoadFromFile(const QString& path);
    // Reading with a fixed encoding when there is no BOM (the UTF-8 lists).
    void LoadFromBytes(const QByteArray& bytes, TextEncoding noBomEncoding);
    bool LoadFromFile(const QString& path, TextEncoding noBomEncoding);
    // Writing in the encoding the caller names (Windows-1251 by default), lines joined by CR LF.
    QByteArray SaveToBytes(TextEncoding enc = TextEncoding::Ansi1251) const;
    // errorNumber, when given, receives the system's error number of a failure (0 when written).
    bool SaveToFile(const QString& path, TextEncoding enc = TextEncoding::Ansi1251,
                    int* errorNumber = nullptr) const;

private:
    struct Line {
        QString text;
        std::shared_ptr<TStringListObject> object;
    };
    std::vector<Line> lines;
};

namespace Unicode {
// UTF-16 bytes without their mark as text in which every sequence that is not UTF-16 becomes the
// replacement character: a surrogate without its partner and a last byte without its pair. What
// was read is then text that can be written in any Unicode form and read back the same.
QString DecodeUtf16(QByteArrayView bytes, bool bigEndian);
} // namespace Unicode

// Windows-1251 conversions used wherever the program reads or writes "ANSI" text.
namespace Ansi {
QString Decode1251(const QByteArray& bytes);
// Characters without a Windows-1251 form become "?".
QByteArray Encode1251(const QString& text);
} // namespace Ansi
