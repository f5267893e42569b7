/*
 * Drives the key, its text label and the button directly and reads back their state, colours and
 * geometry. The key raises Click with a cancel flag passed by reference, and the host answers
 * through it while the key's setValue is still running. The tests steer that answer beforehand, so
 * the order of setting the host's fields and changing the key matters.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "controls/Appearance.h"
#include "controls/VoButton.h"
#include "controls/VoExtraTxt.h"
#include "controls/VoTipka.h"

using namespace dd::controls;

namespace {

// A key with a host that counts Click and cancels on request.
struct Host {
    // The lambda holds this and the key by reference and the connection has no context object, so
    // a Host must stay at its address and no Click may come after it is gone.
    explicit Host(VoTipka& key) {
        QObject::connect(&key, &VoTipka::Click, [this, &key](bool& cancel) {
            ++clicks;
            // Runs after the count and before the answer, so a nested Click would be counted too.
            if (inside) inside(key);
            cancel = cancelNext;
        });
    }
    int clicks = 0;
    bool cancelNext = false;
    std::function<void(VoTipka&)> inside;
};

}  // namespace

TEST(VoTipka, ToggleKeyOffersEveryChangeToTheHost) {
    VoTipka key;
    key.resize(65, 38);
    key.show();
    Host host(key);

    key.setValue(true);
    EXPECT_TRUE(key.Value());
    EXPECT_EQ(host.clicks, 1);
    key.setValue(true);  // the same value still raises Click
    EXPECT_EQ(host.clicks, 2);

    host.cancelNext = true;
    key.setValue(false);  // release refused: stays pressed, not repainted
    EXPECT_TRUE(key.Value());
    EXPECT_TRUE(key.edgesPressed());

    // cancelNext is still true, so both releases are refused; the one after it is cleared goes
    // through.
    key.setValue(false);
    key.setValue(false);
    host.cancelNext = false;
    key.setValue(false);
    EXPECT_FALSE(key.Value());
    host.cancelNext = true;
    key.setValue(true);  // press refused after it happened: back to released
    EXPECT_FALSE(key.Value());
    EXPECT_FALSE(key.edgesPressed());
    EXPECT_EQ(key.BackColor(), GetColour(4));

    host.cancelNext = false;
    // Clicks are compared relative to this count. cancelNext is false here, so the key ends
    // released through the nested setValue, not through a refusal.
    const int before = host.clicks;
    host.inside = [](VoTipka& k) { k.setValue(false); };
    key.setValue(true);  // a Value set inside its own Click raises no second Click
    EXPECT_EQ(host.clicks, before + 1);
    EXPECT_FALSE(key.Value());
}

TEST(VoTipka, NormalKeyClicksOnReleaseWherePointerIs) {
    QWidget window;
    window.resize(300, 200);
    auto* key = new VoTipka(&window);
    key->setGeometry(10, 10, 65, 38);
    key->SetNormalButton(32);
    window.show();
    Host host(*key);
    EXPECT_EQ(key->Caption(), "OK");
    EXPECT_EQ(key->KeyCaption(), "Enter");
    EXPECT_EQ(key->KeyCode(), 13);
    EXPECT_TRUE(key->NormalButton());

    QTest::mousePress(key, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(key->edgesPressed());
    EXPECT_EQ(host.clicks, 0);
    // The point is in the key's own coordinates: 200, 150 lies beyond its 65 by 38 pixels, yet the
    // release still clicks.
    QTest::mouseRelease(key, Qt::LeftButton, {}, QPoint(200, 150));  // outside the key
    EXPECT_EQ(host.clicks, 1);
    EXPECT_FALSE(key->Value());
    EXPECT_FALSE(key->edgesPressed());

    key->setEnabled(false);
    QTest::mouseClick(key, Qt::LeftButton);
    EXPECT_EQ(host.clicks, 1);
    // A disabled key reports code 0 instead of the 13 it had above.
    EXPECT_EQ(key->KeyCode(), 0);
    EXPECT_EQ(key->BackColor(), GetColour(5));
    EXPECT_FALSE(key->label()->TxtEnabled());
    EXPECT_FALSE(key->keyLabel()->TxtEnabled());
}

TEST(VoTipka, ColoursAndTextPlaces) {
    VoTipka key;
    const QColor keyName = key.keyLabel()->ForeColor();
    EXPECT_EQ(keyName, ShadeColour(GetColour(4), 50));
    key.setBackColor(QColor(200, 100, 0));
    EXPECT_EQ(key.BackColor(), QColor(200, 100, 0));
    key.setValue(true);
    // Pressed, each channel moves 40% of the way to 255: 200 + 22 = 222, 100 + 62 = 162, 0 + 102 =
    // 102.
    EXPECT_EQ(key.BackColor(), QColor(222, 162, 102));
    EXPECT_EQ(key.keyLabel()->ForeColor(), keyName);

    key.resize(65, 20);  // too low for two lines: caption at the top, key name at the bottom
    key.show();
    const int c = key.label()->height();
    EXPECT_EQ(key.label()->y(), 2);
    EXPECT_EQ(key.keyLabel()->y(), 20 - c - 2);
    // With room for both, the lines centre on the thirds of the height: 60 / 3 = 20 and 40.
    key.resize(65, 60);
    EXPECT_EQ(key.label()->y(), 20 - c / 2);
    EXPECT_EQ(key.keyLabel()->y(), 40 - c / 2);
    EXPECT_EQ(key.edge(6).from, QPoint(64, 0));  // outer right
}

TEST(VoExtraTxt, CaptionReadsTrimmedAndTakesNoMouse) {
    VoExtraTxt text;
    text.setCaption("  F12 ");
    EXPECT_EQ(text.Caption(), "F12");
    EXPECT_TRUE(text.testAttribute(Qt::WA_TransparentForMouseEvents));
    text.setTxtEnabled(false);
    EXPECT_NE(text.shownTextColour(), text.ForeColor());
}

TEST(VoButton, DefaultAndCancelExcludeEachOther) {
    VoButton button;
    button.setDefaultButton(true);
    EXPECT_TRUE(button.DefaultButton());
    EXPECT_EQ(button.Button()->toolTip(), "Key Enter");
    button.setCancelButton(true);
    EXPECT_FALSE(button.DefaultButton());
    EXPECT_TRUE(button.CancelButton());
    EXPECT_EQ(button.Button()->toolTip(), "Key Esc");
    button.setDefaultButton(true);
    EXPECT_FALSE(button.CancelButton());
    EXPECT_EQ(button.Button()->toolTip(), "Key Enter");
    // Clearing the default does not bring the cancel role back, so no key is left to name in the
    // tooltip.
    button.setDefaultButton(false);
    EXPECT_EQ(button.Button()->toolTip(), "");

    button.setLocked(true);
    EXPECT_FALSE(button.Enabled());
    EXPECT_EQ(button.Button()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(button.NextControl(), -1);
}
