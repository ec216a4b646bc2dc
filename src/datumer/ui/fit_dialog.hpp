#pragma once
// "По общим точкам...": the seven parameters of the user preset fitted to a file of common points
// (name,B1,L1,H1,B2,L2,H2) on the user preset's two ellipsoids. The dialog shows the report with
// the parameters and their deviations, every point's residual (points beyond 3 RMS marked) and
// the picture of the residual vectors; unticking a point fits again without it. "Принять" hands
// the values to the set-up screen; Escape or "Отмена" leaves its fields as they were. Every
// showing starts afresh.

#include <QDialog>
#include <optional>

#include "datumer/geodesy/datum_fit.hpp"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace ui {
class DialogService;
}

namespace datumer {

class ResidualPicture;

class FitDialog : public QDialog {
    Q_OBJECT
  public:
    FitDialog(ui::DialogService& dialogs, QWidget* parent = nullptr);

    // Shows the dialog modally for the two ellipsoids; the accepted values, or nothing.
    std::optional<FitValues> fitFor(const TELL& source, const TELL& target);

  private slots:
    void chooseFile();
    void refit();
    void pointToggled();

  private:
    void buildControls();
    void showFit();

    ui::DialogService& dialogs_;
    DatumFitRequest request_;
    DatumFit fit_;
    bool filling_ = false;

    QLineEdit* fileName_ = nullptr;
    QPushButton* chooseButton_ = nullptr;
    QComboBox* parameterList_ = nullptr;
    QTableWidget* pointTable_ = nullptr;
    ResidualPicture* picture_ = nullptr;
    QPlainTextEdit* report_ = nullptr;
    QPushButton* acceptButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

inline constexpr const char* kFitButtonCaption = "По общим точкам...";

}  // namespace datumer
