#include "ui/qt_text.hpp"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <type_traits>

namespace ui {

// Where the system's names are wide (Windows), a name goes over as it is, with the system's own
// separators (Qt's dialogs give "/", and get it back); where they are bytes, Qt's encoding of file
// names decides (UTF-8 on a current desktop).
constexpr bool kWideNames = std::is_same_v<std::filesystem::path::value_type, wchar_t>;

std::filesystem::path toPath(const QString& fileName) {
    if constexpr (kWideNames)
        return std::filesystem::path(QDir::toNativeSeparators(fileName).toStdWString());
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

QString fromPath(const std::filesystem::path& path) {
    if constexpr (kWideNames)
        return QDir::fromNativeSeparators(QString::fromStdWString(path.wstring()));
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

char systemDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point[0].unicode() < 0x80)
        return static_cast<char>(point[0].unicode());
    return '.';
}

QString generalText(double value) {
    QString text = QString::number(value, 'g', 15);
    const char separator = systemDecimalSeparator();
    if (separator != '.') text.replace(QLatin1Char('.'), QLatin1Char(separator));
    return text;
}

}  // namespace ui
