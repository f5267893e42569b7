#pragma once
// The melody at the end of an automatic construction: the file "PL.MID", named without a
// folder, so it is looked up in the current folder, played by the first MIDI player found on
// the system, without waiting for it. Nothing is reported: without a player or without the
// file nothing plays, and a player that fails is left alone.

#include <QObject>
#include <QPointer>
#include <QStringList>

class QProcess;

namespace dd::timetable::ui {

inline constexpr const char* kMelodyFile = "PL.MID";

class Melody : public QObject {
    Q_OBJECT
  public:
    explicit Melody(QObject* parent = nullptr);
    ~Melody() override;

    // "open" and "play": starts the player on the file; a melody still playing stops first.
    void Play();
    // "close": stops the player.
    void Stop();
    bool Playing() const;

    // The player and the arguments put before the file; empty: the first of the known
    // players found on the path. Tests set one of their own.
    static void SetPlayer(const QString& program, const QStringList& arguments);

  private:
    QPointer<QProcess> player_;
};

}  // namespace dd::timetable::ui
