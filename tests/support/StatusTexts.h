#pragma once
// A status line that keeps every text the status procedures show, for a test to read.

#include <QString>
#include <QStringList>

#include "core/MGlavni.h"

namespace dd::test {

class StatusTexts : public core::StatusLineTarget {
  public:
    void setStatusText(const QString& text) override { texts << text; }
    void setStatusWarningText(const QString& text) override { texts << text; }
    bool statusTextSet() const override { return !texts.isEmpty(); }
    void setStatusDataChanged(bool) override {}
    QStringList texts;
};

}  // namespace dd::test
