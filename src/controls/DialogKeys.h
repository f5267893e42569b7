#pragma once
// The keys of a small modal dialog with keys of its own (VoTipka): the dialog sees every key
// of its controls first. A key equal to the key code of one of its keys (tested in the keys'
// order; a disabled key has none) acts as a click on that key and goes no further; Enter is
// swallowed and sent on as Tab, so it moves to the next control; any other key goes on to the
// focused control.

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QWidget;

namespace dd::controls {

class VoTipka;

class DialogKeys : public QObject {
    Q_OBJECT
  public:
    // press receives the index of the key in keys.
    DialogKeys(QWidget* dialog, std::vector<VoTipka*> keys, std::function<void(int)> press);
    ~DialogKeys() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> dialog_;
    std::vector<VoTipka*> keys_;
    std::function<void(int)> press_;
};

}  // namespace dd::controls
