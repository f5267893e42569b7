/*
 * Plays a melody file through an external MIDI player run as a child process. Starting a melody
 * first stops the previous one, so one object plays at most one at a time. The player is either
 * the one set for the whole process or the first known program found on the path.
 */
#include "timetable/ui/Melody.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace dd::timetable::ui {
namespace {

QString playerProgram;
QStringList playerArguments;

// The first MIDI player on the path, with the arguments that make it play one file quietly.
bool FindPlayer(QString& program, QStringList& arguments) {
    // A player that was set wins without a look at the path; setting an empty program brings the
    // search back.
    if (!playerProgram.isEmpty()) {
        program = playerProgram;
        arguments = playerArguments;
        return true;
    }
    const struct {
        const char* name;
        QStringList arguments;
    } known[] = {
        {"timidity", {QStringLiteral("-q")}},
        {"fluidsynth", {QStringLiteral("-i"), QStringLiteral("-q")}},
        {"wildmidi", {}},
        {"aplaymidi", {}},
    };
    for (const auto& player : known) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(player.name));
        if (path.isEmpty()) continue;
        program = path;
        arguments = player.arguments;
        return true;
    }
    return false;
}

}  // namespace

Melody::Melody(QObject* parent) : QObject(parent) {}

Melody::~Melody() {
    Stop();
}

void Melody::SetPlayer(const QString& program, const QStringList& arguments) {
    playerProgram = program;
    playerArguments = arguments;
}

void Melody::Play() {
    Stop();
    const QString file = QDir::current().filePath(QString::fromLatin1(kMelodyFile));
    QString program;
    QStringList arguments;
    // Without the file or a player nothing sounds and no error is reported, though an earlier
    // melody has already been stopped.
    if (!QFileInfo::exists(file) || !FindPlayer(program, arguments)) return;
    player_ = new QProcess(this);
    player_->setProcessChannelMode(QProcess::MergedChannels);
    // With the channels merged, error output is discarded too.
    player_->setStandardOutputFile(QProcess::nullDevice());
    connect(player_, &QProcess::finished, player_, &QObject::deleteLater);
    // A program that fails to start never emits finished, so this connection is what frees the
    // process object then.
    connect(player_, &QProcess::errorOccurred, player_, &QObject::deleteLater);
    player_->start(program, arguments << file);
}

void Melody::Stop() {
    if (!player_) return;
    QProcess* player = player_;
    // The member is cleared first, so signals emitted during the wait below find no current
    // player.
    player_ = nullptr;
    if (player->state() != QProcess::NotRunning) {
        player->kill();
        // The wait blocks the caller for one second at most.
        player->waitForFinished(1000);
    }
    delete player;
}

bool Melody::Playing() const {
    return player_ && player_->state() != QProcess::NotRunning;
}

}  // namespace dd::timetable::ui
