#pragma once
// What a rule of a page answers below the window. A logic function that checks, asks or
// decides what to store returns an Outcome instead of talking to the planner itself:
//   Saved      stored (id: the new row's id where the caller needs it); a text with it is a
//              status-line warning that goes with the stored answer;
//   Unchanged  nothing to store (also a check that lets the work go on); a text with it is a
//              status-line warning as with Saved;
//   Refused    not stored: text (with "#" for argument, a second "#" for argument2) is the
//              status-line warning, field the page's own number of the field that takes the
//              focus;
//   Ask        not stored yet: text and extraLine are the question; the window asks it and,
//              when the planner confirms, calls the function again with confirmed set;
//   Failed     not stored: text is the failure, reported in a message window.
// A failure the function does not expect is not caught there: it travels to the window's
// handler like every other. A refusal or a warning the planner must not miss (inWindow) shows
// as a warning in a message window instead of on the status line. Declined is the answer to a
// question the planner did not confirm: the window's own, or the logic's where it asked through a
// callback the window gave (field then names the field that takes the focus).

#include <QString>
#include <QVariant>

namespace dd::core {

struct Outcome {
    enum class Kind { Saved, Unchanged, Refused, Ask, Failed, Declined };

    Kind kind = Kind::Unchanged;
    QString text;
    QString extraLine;
    QVariant argument;
    int field = 0;
    QVariant id;
    QVariant argument2;
    bool inWindow = false;

    static Outcome saved(QVariant id = {}) {
        return {Kind::Saved, {}, {}, {}, 0, std::move(id), {}};
    }
    static Outcome unchanged() { return {Kind::Unchanged, {}, {}, {}, 0, {}, {}}; }
    static Outcome refused(QString text, int field = 0, QVariant argument = {},
                           QVariant argument2 = {}) {
        return {Kind::Refused,       std::move(text), {}, std::move(argument), field, {},
                std::move(argument2)};
    }
    // A refusal shown as a warning in a message window.
    static Outcome refusedInWindow(QString text) {
        Outcome refusal = refused(std::move(text));
        refusal.inWindow = true;
        return refusal;
    }
    static Outcome ask(QString text, QString extraLine = {}, QVariant argument = {}) {
        return {Kind::Ask, std::move(text), std::move(extraLine), std::move(argument), 0, {}, {}};
    }
    static Outcome failed(QString text) {
        return {Kind::Failed, std::move(text), {}, {}, 0, {}, {}};
    }
    static Outcome declined(int field = 0) { return {Kind::Declined, {}, {}, {}, field, {}, {}}; }
    // A stored answer (or a check passed) with a status-line warning.
    static Outcome warned(Kind kind, QString text) {
        return {kind, std::move(text), {}, {}, 0, {}, {}};
    }

    bool stored() const { return kind == Kind::Saved; }
    bool refused() const { return kind == Kind::Refused; }
    // The bar keeps its editing state: nothing was stored and something stands in the way.
    bool keepsEditing() const { return kind != Kind::Saved && kind != Kind::Unchanged; }
};

}  // namespace dd::core
