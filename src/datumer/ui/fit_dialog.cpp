/*
 * Implements the modal dialog that fits datum parameters to a file of common points and returns
 * the accepted values. fitFor resets the request and the fit, then runs the dialog. The user's
 * actions feed request_: choosing a file, switching the model and ticking points each lead to
 * refit, which calls FitDatum and then showFit. showFit rebuilds the table, the residual picture
 * and the report from request_ and fit_. A non-empty fit_.Problem means there is no usable fit; it
 * blanks the picture, replaces the report text and keeps "Принять" disabled. The filling_ flag
 * stops table changes made by showFit from being taken for user ticks.
 */
#include "datumer/ui/fit_dialog.hpp"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/fit_report.hpp"
#include "common/line_reasons.hpp"
#include "datumer/rules/fit_report.hpp"
#include "datumer/ui/residual_picture.hpp"
#include "ui/dialog_service.hpp"
#include "ui/qt_text.hpp"
#include "ui/screen_parts.hpp"

namespace datumer {

namespace {

constexpr int kDialogWidth = 780;
constexpr int kDialogHeight = 520;
// Used only to turn the degree offsets of the points into approximate metres on the plan, not in
// the fit.
constexpr double kEarthRadius = 6371000.0;  // for the plan of the picture only
constexpr const char* kFilter = "Общие точки (*.txt, *.*)|*.*";

// The column order must match the header labels set in buildControls.
enum Column { kUse, kName, kNorth, kEast, kUp, kLength, kColumnCount };

// The item is enabled and selectable but not editable, so residual values cannot be typed over.
// NaN is passed for rows without a fit.
QTableWidgetItem* NumberItem(double value) {
    auto* item = new QTableWidgetItem(ui::fromUtf8(common::ReportNumber(value, 3)));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

FitDialog::FitDialog(ui::DialogService& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), dialogs_(dialogs) {
    setObjectName(QStringLiteral("FitDialog"));
    setWindowTitle(QString::fromUtf8(" Параметры по общим точкам"));
    setModal(true);
    buildControls();
    ui::fixSize(*this, kDialogWidth, kDialogHeight);
}

void FitDialog::buildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(ui::makeLabel(this, "Файл общих точек (имя,B1,L1,H1,B2,L2,H2):"));
    fileName_ = new QLineEdit(this);
    fileName_->setObjectName(QStringLiteral("FitFile"));
    fileName_->setReadOnly(true);
    fileRow->addWidget(fileName_, 1);
    chooseButton_ = ui::makeButton(this, "Выбрать...", "FitChoose");
    fileRow->addWidget(chooseButton_);
    layout->addLayout(fileRow);

    auto* modelRow = new QHBoxLayout;
    modelRow->addWidget(ui::makeLabel(this, "Определить:"));
    parameterList_ = ui::makeList(this, "FitParameters");
    ui::setListItems(*parameterList_,
                     {QString::fromUtf8("семь параметров"), QString::fromUtf8("три сдвига")}, 0);
    modelRow->addWidget(parameterList_);
    modelRow->addStretch(1);
    layout->addLayout(modelRow);

    auto* middle = new QHBoxLayout;
    pointTable_ = new QTableWidget(0, kColumnCount, this);
    pointTable_->setObjectName(QStringLiteral("FitPoints"));
    pointTable_->setHorizontalHeaderLabels(
        {QString::fromUtf8("Учесть"), QString::fromUtf8("Точка"), QString::fromUtf8("N, м"),
         QString::fromUtf8("E, м"), QString::fromUtf8("U, м"), QString::fromUtf8("|v|, м")});
    pointTable_->verticalHeader()->hide();
    pointTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    pointTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    pointTable_->setTabKeyNavigation(false);
    pointTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    middle->addWidget(pointTable_, 1);
    picture_ = new ResidualPicture(this);
    middle->addWidget(picture_, 1);
    layout->addLayout(middle, 3);

    report_ = new QPlainTextEdit(this);
    report_->setObjectName(QStringLiteral("FitReport"));
    report_->setReadOnly(true);
    report_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    report_->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(report_, 2);

    acceptButton_ = ui::makeButton(this, "Принять", "FitAccept");
    cancelButton_ = ui::makeButton(this, "Отмена", "FitCancel");
    layout->addLayout(ui::evenButtonRow({acceptButton_, cancelButton_}));

    ui::pressMainButtonOnEnter(*this, acceptButton_);
    connect(chooseButton_, &QPushButton::clicked, this, &FitDialog::chooseFile);
    connect(parameterList_, &QComboBox::currentIndexChanged, this, &FitDialog::refit);
    connect(pointTable_, &QTableWidget::itemChanged, this, &FitDialog::pointToggled);
    connect(acceptButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

// Each call starts afresh. The Problem text stands in for a fit until a file is read, so the
// report shows the prompt and "Принять" stays disabled. The model list goes back to seven
// parameters.
std::optional<FitValues> FitDialog::fitFor(const TELL& source, const TELL& target) {
    request_ = DatumFitRequest{};
    request_.Source = source;
    request_.Target = target;
    fit_ = DatumFit{};
    fit_.Problem = "выберите файл общих точек";
    fileName_->clear();
    ui::selectQuietly(*parameterList_, 0);
    showFit();
    ui::centreOnActiveWindow(*this);
    chooseButton_->setFocus();
    // A dialog accepted while a problem remains still yields nothing. Only a clean fit hands back
    // its values.
    if (exec() != QDialog::Accepted || !fit_.Problem.empty()) return std::nullopt;
    return fit_.Values;
}

// Only the first chosen file is read. A failed read warns and leaves the previous points, fit and
// file name in place.
void FitDialog::chooseFile() {
    const QStringList files =
        dialogs_.openFiles(this, QString::fromUtf8("Файл общих точек"), QString::fromUtf8(kFilter));
    if (files.isEmpty()) return;
    const common::CommonPointsRead read = common::ReadCommonPoints(
        ui::toPath(files.front()), {common::kLatitudeName, common::kLongitudeName});
    if (!read.Problem.empty()) {
        dialogs_.warning(QString::fromUtf8("Общие точки"), ui::fromUtf8(read.Problem));
        return;
    }
    fileName_->setText(files.front());
    request_.Points = read.Points;
    // Exclusions hold point names from the previous file, so they are cleared before fitting the
    // new points.
    request_.Excluded.clear();
    refit();
    pointTable_->setFocus();
}

// List index 1 selects three shifts and anything else selects seven. The count is stored even with
// no points, so the next fit after a file is chosen uses the current choice.
void FitDialog::refit() {
    request_.Parameters = parameterList_->currentIndex() == 1 ? 3 : 7;
    if (request_.Points.empty()) return;
    fit_ = FitDatum(request_);
    showFit();
}

// showFit's setItem calls fire itemChanged; filling_ makes those calls return here without
// refitting.
void FitDialog::pointToggled() {
    if (filling_) return;
    request_.Excluded.clear();
    // Row i is point i of request_.Points, so the exclusions are rebuilt by name from every
    // unticked row.
    for (int row = 0; row < pointTable_->rowCount(); ++row) {
        if (pointTable_->item(row, kUse)->checkState() != Qt::Checked)
            request_.Excluded.push_back(request_.Points[static_cast<std::size_t>(row)].Name);
    }
    refit();
}

// Rebuilds every row from request_ and fit_. The plan position of a point is its offset of B1 and
// L1 from their means, in degrees: north is dB·π/180·R and east also carries cos(mean B). For
// example, 0.001° of B gives about 111.2 m north.
void FitDialog::showFit() {
    filling_ = true;
    const int current = pointTable_->currentRow();
    pointTable_->setRowCount(static_cast<int>(request_.Points.size()));
    std::vector<PicturePoint> picture;
    double meanB = 0, meanL = 0;
    for (const common::CommonPoint& p : request_.Points) meanB += p.First1, meanL += p.Second1;
    if (!request_.Points.empty()) meanB /= request_.Points.size(), meanL /= request_.Points.size();
    const double radian = std::numbers::pi / 180;
    for (std::size_t i = 0; i < request_.Points.size(); ++i) {
        const int row = static_cast<int>(i);
        const common::CommonPoint& p = request_.Points[i];
        // Before any fit, Residuals is empty. Such rows get a default residual (not beyond) and
        // NaN in the number columns.
        const bool fitted = i < fit_.Residuals.size();
        const common::PointResidual r = fitted ? fit_.Residuals[i] : common::PointResidual{};
        // A point counts as used when its name is not in Excluded, so points that share a name are
        // ticked or unticked together.
        const bool used = std::find(request_.Excluded.begin(), request_.Excluded.end(), p.Name) ==
                          request_.Excluded.end();
        auto* use = new QTableWidgetItem(r.Beyond ? QString::fromUtf8("> 3 RMS") : QString());
        use->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        use->setCheckState(used ? Qt::Checked : Qt::Unchecked);
        pointTable_->setItem(row, kUse, use);
        auto* name = new QTableWidgetItem(ui::fromUtf8(p.Name));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        pointTable_->setItem(row, kName, name);
        const double nan = std::nan("");
        pointTable_->setItem(row, kNorth, NumberItem(fitted ? r.North : nan));
        pointTable_->setItem(row, kEast, NumberItem(fitted ? r.East : nan));
        pointTable_->setItem(row, kUp, NumberItem(fitted ? r.Up : nan));
        pointTable_->setItem(row, kLength, NumberItem(fitted ? common::ResidualLength(r) : nan));
        if (r.Beyond) {
            for (int column = 0; column < kColumnCount; ++column)
                pointTable_->item(row, column)->setForeground(Qt::red);
        }
        picture.push_back({(p.First1 - meanB) * radian * kEarthRadius,
                           (p.Second1 - meanL) * radian * kEarthRadius * std::cos(meanB * radian),
                           r.North, r.East, used, r.Beyond});
    }
    // Keeps the user's current row across rebuilds, falling back to the first row when the old
    // index no longer exists.
    if (current >= 0 && current < pointTable_->rowCount())
        pointTable_->setCurrentCell(current, kUse);
    else if (pointTable_->rowCount() > 0)
        pointTable_->setCurrentCell(0, kUse);
    picture_->setPoints(fit_.Problem.empty() ? picture : std::vector<PicturePoint>{});
    QString text;
    if (!fit_.Problem.empty()) {
        text = QString::fromUtf8("Параметры не определены: ") + ui::fromUtf8(fit_.Problem);
    } else {
        for (const std::string& line : FitReportLines(request_, fit_))
            text += ui::fromUtf8(line) + QLatin1Char('\n');
    }
    report_->setPlainText(text);
    // Accepting is possible only when the fit has no problem, which matches the check in fitFor.
    acceptButton_->setEnabled(fit_.Problem.empty());
    filling_ = false;
}

}  // namespace datumer
