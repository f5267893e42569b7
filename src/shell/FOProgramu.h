#pragma once
// The About box: the program's picture, its name and version, and the school name of the
// option database. Enter anywhere, or its OK key, closes it.

#include <QDialog>

class QLabel;
class QLineEdit;

namespace dd::controls {
class VoTipka;
}

namespace dd::shell {

class FOProgramu : public QDialog {
    Q_OBJECT
  public:
    explicit FOProgramu(QWidget* parent = nullptr);

    QString Label1Text() const;
    QString Label2Text() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QLabel* image1_;
    QLabel* label1_;
    QLabel* label2_;
    controls::VoTipka* zapriB_;
    QLineEdit* text1_;
};

}  // namespace dd::shell
