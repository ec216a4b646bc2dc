// "По общим точкам..." on Datumer's set-up screen, driven through the real widgets: the report
// shown for a file of common points, a bad point marked and left out by keyboard, the fields of
// preset 13 filled on "Принять" and left as they were on Escape, the dialog whole at 800×600.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "common/common_points.hpp"
#include "datumer/geodesy/datum_fit.hpp"
#include "datumer/geodesy/presets.hpp"
#include "datumer/rules/setup_rules.hpp"
#include "datumer/ui/program.hpp"
#include "datumer/ui/setup_screen.hpp"
#include "datumer_test_support.hpp"
#include "window_fit.hpp"

using namespace datumer_test;

namespace {

// Drives the "По общим точкам..." dialog that ButtonFit opens on the set-up screen. Each test
// writes a file of common points to one temporary path and picks the user-preset line so that the
// button is enabled. It then queues the file as the dialog answer and clicks ButtonFit. Inside the
// modal handler, FitChoose loads the file; the test reads the table and report, then accepts or
// presses Escape. The accept test computes the same fit again with FitDatum from the file and
// compares the set-up fields and the stored preset against it.
constexpr int kUserPresetLine = 12;

// Ten points around Moscow in SK-42 with their WGS-84 coordinates by a local set, one of them
// three metres off in latitude.
datumer::DatumFitRequest MakePoints(const std::filesystem::path& file) {
    const datumer::DatumerState state = datumer::MakeDatumerState();
    datumer::TCHSK local = datumer::PresetAt(state, 1);
    // The local set differs slightly from preset 1, so the fit has non-default parameters to
    // recover.
    local.DX += 1.5, local.WZ -= 0.2, local.M += 0.4;
    const datumer::TELL& source = datumer::EllipsoidAt(state, 4);
    const datumer::TELL& target = datumer::EllipsoidAt(state, 5);
    const datumer::DatumParams params = datumer::BuildDatumParams(local, source, target);
    datumer::DatumFitRequest request{{}, {}, 7, source, target};
    std::ofstream out(file);
    // With std::fixed this writes 15 decimals, so the file keeps the points close to the values
    // held in the request.
    out.precision(15);
    for (int i = 0; i < 10; ++i) {
        // Latitude cycles through four rows 0.09 degrees apart, longitude steps 0.13 degrees and
        // height 10 m per point, giving a spread network for the fit.
        const datumer::GeodeticPoint from{55.3 + 0.09 * (i % 4), 36.9 + 0.13 * i, 150.0 + 10 * i};
        datumer::GeocentricShift shift;
        datumer::GeodeticPoint to;
        datumer::TransformDatum(from, params, shift, to);
        // Point i == 6 (P7) is moved 3 m north, since 3 / 111000 degrees is about 3 m of latitude.
        if (i == 6) to.B += 3.0 / 111000;
        const std::string name = "P" + std::to_string(i + 1);
        request.Points.push_back({name, from.B, from.L, from.H, to.B, to.L, to.H});
        // Each line of the file reads name,B1,L1,H1,B2,L2,H2.
        out << name << ',' << std::fixed << from.B << ',' << from.L << ',' << from.H << ',' << to.B
            << ',' << to.L << ',' << to.H << '\n';
    }
    return request;
}

}  // namespace

class DatumerFitDialogTest : public QObject {
    Q_OBJECT

    ui::RecordingDialogService dialogs_;
    std::unique_ptr<datumer::DatumerProgram> program_;
    // The same path is used by every test and is removed in cleanup.
    std::filesystem::path file_ = std::filesystem::temp_directory_path() / "datumer_fit_dialog.txt";

    datumer::SetupScreen& setup() { return program_->setupScreen(); }
    QPushButton* fitButton() { return control<QPushButton>(setup(), "ButtonFit"); }

    void chooseUserPreset() {
        chooseLine(control<QComboBox>(setup(), "ComboBox1"), kUserPresetLine);
    }

  private slots:
    void init() {
        dialogs_ = {};
        program_ = std::make_unique<datumer::DatumerProgram>(dialogs_, '.');
        setup().show();
    }
    void cleanup() {
        program_.reset();
        std::filesystem::remove(file_);
    }

    void onlyTheUserPresetOffersTheFit() {
        QVERIFY(!fitButton()->isEnabled());
        chooseUserPreset();
        QVERIFY(fitButton()->isEnabled());
        QCOMPARE(fitButton()->text(), QString::fromUtf8("По общим точкам..."));
    }

    void reportShownBadPointLeftOutAndFieldsFilledOnAccept() {
        datumer::DatumFitRequest request = MakePoints(file_);
        chooseUserPreset();
        dialogs_.fileAnswers.push_back({QString::fromStdString(file_.string())});
        QString report, reportWithout, marked;
        int rows = 0;
        whenModalOpens([&](QWidget& dialog) {
            click(dialog, "FitChoose");
            auto* table = control<QTableWidget>(dialog, "FitPoints");
            rows = table->rowCount();
            report = control<QPlainTextEdit>(dialog, "FitReport")->toPlainText();
            for (int row = 0; row < rows; ++row)
                if (!table->item(row, 0)->text().isEmpty()) marked += table->item(row, 1)->text();
            // Leave the marked point out by keyboard: to its row, Space on its box.
            table->setFocus();
            // Row 6 holds P7, the point moved in MakePoints.
            table->setCurrentCell(6, 0);
            QTest::keyClick(table, Qt::Key_Space);
            reportWithout = control<QPlainTextEdit>(dialog, "FitReport")->toPlainText();
            click(dialog, "FitAccept");
        });
        click(setup(), "ButtonFit");
        QCOMPARE(rows, 10);
        QVERIFY2(report.contains(QString::fromUtf8("Параметры (СКО):")), qPrintable(report));
        QVERIFY(report.contains(QString::fromUtf8("Худшая точка: P7")));
        QCOMPARE(marked, QStringLiteral("P7"));
        QVERIFY2(reportWithout.contains(QString::fromUtf8("исключены: P7")),
                 qPrintable(reportWithout));

        // The values as the file holds them.
        request.Points = common::ReadCommonPoints(file_, {"B", "L"}).Points;
        request.Excluded = {"P7"};
        const datumer::DatumFit fit = datumer::FitDatum(request);
        // An empty Problem means the fit succeeded and Values holds its seven parameters.
        QCOMPARE(QString::fromStdString(fit.Problem), QString());
        const datumer::DatumerState& state = program_->state();
        const datumer::TCHSK& user = datumer::PresetAt(state, datumer::kUserPreset);
        const double stored[] = {user.DX, user.DY, user.DZ, user.WX, user.WY, user.WZ, user.M};
        for (int i = 0; i < 7; ++i) {
            // Each of fields 1 to 7 must show the fitted value in the set-up field's text form,
            // and the stored user preset must match it within 1e-9.
            QCOMPARE(edit(setup(), i + 1)->text(),
                     QString::fromStdString(datumer::SetupFieldText(fit.Values[i], '.')));
            QVERIFY(std::fabs(stored[i] - fit.Values[i]) < 1e-9);
        }
        QVERIFY(control<QPushButton>(setup(), "Button2")->isEnabled());
    }

    void escapeLeavesTheFieldsUnchanged() {
        MakePoints(file_);
        chooseUserPreset();
        QStringList before;
        for (int i = 1; i <= 7; ++i) before << edit(setup(), i)->text();
        dialogs_.fileAnswers.push_back({QString::fromStdString(file_.string())});
        bool reported = false;
        whenModalOpens([&](QWidget& dialog) {
            click(dialog, "FitChoose");
            // Accept is enabled only once a fit has been reported, so this shows the file was
            // loaded before Escape.
            reported = control<QPushButton>(dialog, "FitAccept")->isEnabled();
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        click(setup(), "ButtonFit");
        QVERIFY(reported);
        for (int i = 1; i <= 7; ++i) QCOMPARE(edit(setup(), i)->text(), before[i - 1]);
    }

    void refusalShownWithoutAcceptAndUnreadableFileWarned() {
        // Only two points, fewer than the three the report asks for, so no fit is offered.
        std::ofstream(file_) << "a,55,37,0,55.0001,36.998,5\nb,56,38,0,56.0001,37.998,5\n";
        chooseUserPreset();
        dialogs_.fileAnswers.push_back({QString::fromStdString(file_.string())});
        // The second FitChoose gets a path that cannot be opened, which must give exactly one
        // warning.
        dialogs_.fileAnswers.push_back({QStringLiteral("/nonexistent/points.txt")});
        QString report;
        bool acceptEnabled = true;
        whenModalOpens([&](QWidget& dialog) {
            click(dialog, "FitChoose");
            report = control<QPlainTextEdit>(dialog, "FitReport")->toPlainText();
            acceptEnabled = control<QPushButton>(dialog, "FitAccept")->isEnabled();
            click(dialog, "FitChoose");
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        click(setup(), "ButtonFit");
        QVERIFY2(report.contains(QString::fromUtf8("не меньше 3, а их 2")), qPrintable(report));
        QVERIFY(!acceptEnabled);
        QCOMPARE(warningCount(dialogs_), 1);
        QVERIFY(lastWarning(dialogs_).contains(QString::fromUtf8("Невозможно открыть")));
    }

    void dialogIsWholeAt800x600() {
        // As the window-fit tests, this one runs on Linux only: under wine the fonts are its own
        // substitutes, not Windows'.
        if (QSysInfo::productType() == QLatin1String("windows"))
            QSKIP("window sizes are checked on Linux");
        MakePoints(file_);
        chooseUserPreset();
        dialogs_.fileAnswers.push_back({QString::fromStdString(file_.string())});
        QStringList faults;
        QSize size;
        bool exposed = false;
        whenModalOpens([&](QWidget& dialog) {
            click(dialog, "FitChoose");
            exposed = QTest::qWaitForWindowExposed(&dialog);
            faults = ui_test::fitFaults(dialog) + ui_test::tabOrderFaults(dialog);
            size = dialog.size();
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        click(setup(), "ButtonFit");
        QVERIFY(exposed);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // The width must fit in 800, and the height in 560 rather than the full 600.
        QVERIFY(size.width() <= 800 && size.height() <= 560);
    }
};

QTEST_MAIN(DatumerFitDialogTest)
#include "datumer_fit_dialog_test.moc"
