// Renders every Datumer window into PNG files for the documentation:
//     QT_QPA_PLATFORM=offscreen datumer_screenshots OUTPUT_FOLDER
// The windows are driven as a user would: preset 1, the point 55° N 37° E transformed, a folder
// of MP, TXT and MIF files converted.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>

#include "datumer/geodesy/presets.hpp"
#include "datumer/geodesy/transform.hpp"
#include "datumer/ui/extra_dialog.hpp"
#include "datumer/ui/height_precision_dialog.hpp"
#include "datumer/ui/point_screen.hpp"
#include "datumer/ui/program.hpp"
#include "datumer/ui/setup_screen.hpp"
#include "ui/batch_screen.hpp"
#include "ui/recording_dialog_service.hpp"
#include "ui/window_picture.hpp"

namespace {

// Returns whether the picture was written; main folds every result into ok.
bool save(QWidget& window, const QString& folder, const char* name) {
    return ui::saveWindowPicture(window, QDir(folder).filePath(QString::fromLatin1(name)));
}

// Looks a control up by objectName and returns it as a reference.
template <class T>
T& child(QWidget& window, const char* name) {
    return *window.findChild<T*>(QString::fromLatin1(name));
}

// True only when the file opened and all bytes were written.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Three small files of each format in a fresh folder.
QStringList sampleFiles(const QString& folder, const char* extension) {
    // Each format's sample is written with CRLF line ends; all three files of one format get the
    // same content.
    const QByteArray mp =
        "[IMG ID]\r\nName=Sample\r\n[END-IMG ID]\r\n[POLYLINE]\r\nType=0x1\r\n"
        "Data0=(55.75,37.6166667),(55.8,37.5)\r\n[END]\r\n";
    const QByteArray txt = "1,55.75,37.6166667,150.0,first\r\n2,55.8,37.5,160.25\r\n";
    const QByteArray mif =
        "Version 300\r\nCharset \"WindowsCyrillic\"\r\n"
        "CoordSys Earth Projection 1, 1001\r\nColumns 1\r\n  Name Char(20)\r\n"
        "Data\r\n\r\nPoint 37.6166667 55.75\r\n    Symbol (35,0,12)\r\n";
    const QString ext = QString::fromLatin1(extension);
    // Any extension other than "mp" or "txt" gets the MIF sample.
    const QByteArray& content = ext == "mp" ? mp : ext == "txt" ? txt : mif;
    QStringList paths;
    for (const char* stem : {"Москва", "Тверь", "Клин"}) {
        const QString path = QDir(folder).filePath(QString::fromUtf8(stem) + "." + ext);
        // A file that cannot be written is left out of the list.
        if (writeFile(path, content)) paths << path;
    }
    return paths;
}

// Ten common points around Moscow: SK-42 and WGS-84 by a local set, one point three metres off.
QString commonPoints(const QString& folder) {
    const datumer::DatumerState state = datumer::MakeDatumerState();
    datumer::TCHSK local = datumer::PresetAt(state, 1);
    // Small changes to preset 1 make a local parameter set for the common points.
    local.DX += 1.5, local.WZ -= 0.2, local.M += 0.4;
    const datumer::DatumParams params = datumer::BuildDatumParams(
        local, datumer::EllipsoidAt(state, 4), datumer::EllipsoidAt(state, 5));
    QByteArray text;
    for (int i = 0; i < 10; ++i) {
        // i % 4 cycles latitude over 55.3, 55.39, 55.48 and 55.57; longitude runs from 36.9 to
        // 38.07 (36.9 + 0.13 × 9); height from 150 to 240.
        const datumer::GeodeticPoint from{55.3 + 0.09 * (i % 4), 36.9 + 0.13 * i, 150.0 + 10 * i};
        datumer::GeocentricShift shift;
        datumer::GeodeticPoint to;
        datumer::TransformDatum(from, params, shift, to);
        // Point 7 moves 3/111000 of a degree north, about three metres, since a degree of latitude
        // is about 111 km.
        if (i == 6) to.B += 3.0 / 111000;
        // Each line holds the name, the source B, L and H, then the target B, L and H; angles with
        // 10 decimals, heights with 3.
        text += QStringLiteral("P%1,%2,%3,%4,%5,%6,%7\r\n")
                    .arg(i + 1)
                    .arg(from.B, 0, 'f', 10)
                    .arg(from.L, 0, 'f', 10)
                    .arg(from.H, 0, 'f', 3)
                    .arg(to.B, 0, 'f', 10)
                    .arg(to.L, 0, 'f', 10)
                    .arg(to.H, 0, 'f', 3)
                    .toUtf8();
    }
    const QString path = QDir(folder).filePath(QStringLiteral("common-points.txt"));
    // An empty path tells the caller the file was not written.
    return writeFile(path, text) ? path : QString();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Usage errors exit with 2, other failures with 1.
    if (argc < 2) {
        std::fprintf(stderr, "usage: datumer_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    // File dialogs are answered from dialogs.fileAnswers, so no real dialog waits for a user.
    ui::RecordingDialogService dialogs;
    datumer::DatumerProgram program(dialogs, ',');
    bool ok = true;

    datumer::SetupScreen& setup = program.setupScreen();
    setup.show();
    ok &= save(setup, out, "datumer-setup.png");
    child<QComboBox>(setup, "ComboBox1").setCurrentIndex(12);
    ok &= save(setup, out, "datumer-setup-user.png");
    // "По общим точкам..." with a file chosen.
    QDir().mkpath(QDir::temp().filePath(QStringLiteral("datumer-screenshots")));
    // The common-points file is queued before ButtonFit is clicked, so FitChoose takes it.
    dialogs.fileAnswers.push_back(
        {commonPoints(QDir::temp().filePath(QStringLiteral("datumer-screenshots")))});
    // The zero timer runs once the fit dialog's modal loop has started; with no modal widget it
    // returns and takes no picture.
    QTimer::singleShot(0, [&] {
        QWidget* fit = QApplication::activeModalWidget();
        if (fit == nullptr) return;
        child<QAbstractButton>(*fit, "FitChoose").click();
        ok &= save(*fit, out, "datumer-fit.png");
        fit->close();
    });
    // The click returns only after the timer has closed the fit dialog.
    child<QAbstractButton>(setup, "ButtonFit").click();
    child<QComboBox>(setup, "ComboBox1").setCurrentIndex(0);

    child<QAbstractButton>(setup, "Button2").click();
    datumer::PointScreen& point = program.pointScreen();
    ok &= save(point, out, "datumer-point-input.png");
    child<QLineEdit>(point, "Edit1").setText(QStringLiteral("55"));
    child<QLineEdit>(point, "Edit4").setText(QStringLiteral("37"));
    child<QAbstractButton>(point, "Button1").click();
    ok &= save(point, out, "datumer-point-result.png");
    child<QComboBox>(point, "ComboBox4").setCurrentIndex(1);
    ok &= save(point, out, "datumer-point-decimal.png");

    datumer::ExtraParametersDialog& extra = program.extraDialog();
    extra.show();
    ok &= save(extra, out, "datumer-extra.png");
    extra.hide();

    datumer::HeightPrecisionDialog& heights = program.heightDialog();
    heights.show();
    ok &= save(heights, out, "datumer-heights.png");
    heights.hide();

    // The batch screen after a run over MP files.
    // A fixed folder, so that the picture shows the same paths every time.
    QDir work(QDir::temp().filePath(QStringLiteral("datumer-screenshots/Карты области")));
    // Cleared before use, so files from an earlier run don't appear in the picture.
    work.removeRecursively();
    QDir().mkpath(work.path());
    ui::BatchScreen& batch = program.batchScreen();
    batch.show();
    dialogs.fileAnswers.push_back(sampleFiles(work.path(), "mp"));
    // Choose takes the queued MP files; the run finishes within the Run click, before the picture.
    child<QAbstractButton>(batch, "ChooseButton").click();
    child<QAbstractButton>(batch, "RunButton").click();
    ok &= save(batch, out, "datumer-batch.png");
    batch.hide();
    work.removeRecursively();
    // Exits with 1 if any picture failed to save.
    return ok ? 0 : 1;
}
