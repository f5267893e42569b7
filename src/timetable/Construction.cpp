/*
 * Prepares a construction run, starts its rounds and turns its counters into figures and texts for
 * display. Prepare loads the model and hands it to PrepareLoaded, which fills frames_; Construct
 * then sets the clock and the progress base through Begin and runs round one, followed by the
 * optional rounds. The hours shown are read from frames_, so preparation has to come before
 * Construct. UpdateStatus gives control to the message loop in between, and the model may be
 * changed there.
 */
#include "timetable/Construction.h"

#include <QLocale>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "timetable/TimetableLoader.h"

namespace dd::timetable {

long RoundHalfEven(double value) {
    // std::lrint follows the current floating-point rounding mode; halves go to the even neighbour
    // (2.5 to 2, 3.5 to 4) only while that mode is the default.
    return std::lrint(value);
}

int ProgressTotal(int progressBase) {
    // A base of 100 gives 102.56 and so a total of 103: the bar stands a little short of full when
    // nothing is left to place.
    return static_cast<int>(RoundHalfEven(static_cast<double>(progressBase) * 44.1 / 43.0));
}

QString ConstructedPercentText(int totalHours, int hoursToPlace) {
    double share = 0.0;
    if (totalHours > 0) {
        share = static_cast<double>(totalHours - hoursToPlace) * 100.0 / totalHours;
    }
    // Rounding to hundredths first settles halves by RoundHalfEven, so the formatting below has no
    // third decimal left to round.
    share = static_cast<double>(RoundHalfEven(share * 100.0)) / 100.0;
    const QLocale locale;
    QString number = locale.toString(share, 'f', 2);
    const QString point = locale.decimalPoint();
    // Zeros are cut only behind a decimal point: 50 of 500 hours left gives "90.00", then "90."
    // and finally "90", while the zeros of a whole 100 survive.
    if (number.contains(point)) {
        while (number.endsWith(QLatin1Char('0'))) number.chop(1);
        if (number.endsWith(point)) number.chop(point.size());
    }
    return QStringLiteral("Constructed: ") + number + QLatin1Char('%');
}

int LessonLength(int hours, int hoursLeft, int blockLength) {
    int length = 0;
    if (blockLength > 1) {
        length = std::min(blockLength, hoursLeft);
    } else if (hours <= 5) {
        length = blockLength;
    } else {
        // The weekly periods are dealt to the five days: (Hours mod 5) days of q + 1
        // periods, then days of q; the next lesson takes the next day's share.
        const int q = hours / 5;
        // With 7 weekly periods q is 1 and r is 2, so successive lessons get 2, 2, 1, 1 and 1
        // periods. At 3 hours left, 4 are placed; two rounds of the loop use them up, r reaches 0
        // and the length is q.
        int r = hours % 5;
        int placed = hours - hoursLeft;
        for (int i = 0; i < 5 && placed > 0 && r > 0; ++i) {
            placed -= q + 1;
            --r;
        }
        length = r > 0 ? q + 1 : q;
    }
    // A lesson never outgrows what is left of its block (a lesson taken off in the third
    // round, or lessons placed by hand, leave a remainder the dealing does not foresee).
    if (hoursLeft > 0 && length > hoursLeft) length = hoursLeft;
    return length;
}

int RandomMemberOf(double rnd, int n) {
    if (n < 1) return 0;
    // For a rnd from 0 up to 1 the result lies in 1 to n, and 0 above means no member. With rnd
    // 0.5 and n 4, 382718 Mod 4 is 2, which picks member 3.
    return static_cast<int>(RoundHalfEven(rnd * 765436.0) % n) + 1;
}

QString ElapsedText(qint64 ms) {
    const qint64 seconds = std::max<qint64>(0, ms) / 1000;
    const QString separator =
        QLocale().timeFormat(QLocale::LongFormat).contains(QLatin1Char('.')) ? "." : ":";
    const auto two = [](qint64 n) {
        return QString::number(n).rightJustified(2, QLatin1Char('0'));
    };
    // 3665000 ms gives 01:01:05. Hours are not wrapped at a day, and a negative time is shown as
    // zero.
    return two(seconds / 3600) + separator + two(seconds / 60 % 60) + separator + two(seconds % 60);
}

QString PreparationText(Preparation preparation, const QStringList& overbooked) {
    switch (preparation) {
        case Preparation::NoTimetable:
            return QString::fromLatin1(kTextNoTimetable);
        case Preparation::NotEnoughData:
            return QString::fromLatin1(kTextNotEnoughData);
        case Preparation::NothingToPlace:
            return QString::fromLatin1(kTextNothingToPlace);
        case Preparation::Overbooked:
            return QString::fromLatin1(kTextOverbooked) + overbooked.join(QStringLiteral(", "));
        case Preparation::Ready:
            break;
    }
    return {};
}

// A null sink is replaced by the engine's own silent one, so sink_ can be called without a test.
Construction::Construction(dd::db::Connection& conn, TimetableModel& model, int arrangementId,
                           int timetableId, int turnId, ConstructionOptions options,
                           ConstructionSink* sink)
    : conn_(conn),
      model_(model),
      arrangementId_(arrangementId),
      timetableId_(timetableId),
      turnId_(turnId),
      options_(options),
      sink_(sink ? sink : &noSink_) {
    if (options_.Seed) random_.seed(*options_.Seed);
}

void Construction::SetOptions(const ConstructionOptions& options) {
    // The generator restarts only for a seed that differs from the present one, so setting other
    // options again with the same seed leaves the random sequence where it was.
    const bool reseed = options.Seed && options.Seed != options_.Seed;
    options_ = options;
    if (reseed) random_.seed(*options_.Seed);
}

void Construction::SeedFromClock() {
    random_.seed(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

Preparation Construction::Prepare(const OverlapReporter& report) {
    saved_ = false;
    // Lessons saved without a timetable would name none: refused before anything is read.
    if (timetableId_ < 0) return Preparation::NoTimetable;
    LoadContext context;
    context.ArrangementId = arrangementId_;
    context.TimetableId = timetableId_;
    context.TurnId = turnId_;
    LoadTimetable(conn_, model_, context, true, report);
    if (LastPosition(model_.ModelBlocks) < 1) return Preparation::NotEnoughData;
    PrepareLoaded();
    // Tested before the rooms, so a complete timetable is reported as such even when rooms are
    // overbooked.
    if (frames_.HoursToPlace <= 0) return Preparation::NothingToPlace;
    return Overbooked().isEmpty() ? Preparation::Ready : Preparation::Overbooked;
}

void Construction::PrepareLoaded(const FirstPeriods* firstPeriods) {
    saved_ = false;
    if (firstPeriods) {
        DolociOkvire(model_, *firstPeriods, frames_);
    } else {
        DolociOkvire(model_, ReadFirstPeriods(conn_, model_, timetableId_, turnId_), frames_);
    }
    DolociObremenitveProstorov(model_, frames_);
}

void Construction::Begin() {
    startTimeMs_ = dd::sys::monotonicMs();
    // Both start equal, so the bar begins at zero and moves on as progressLeft_ falls.
    progressBase_ = progressLeft_ = frames_.HoursToPlace;
    // Every period to place becomes a termin of its own.
    model_.ModelTermini.Reserve(model_.ModelTermini.Last() + std::max(0, frames_.HoursToPlace));
    UpdateStatus();
}

void Construction::Construct() {
    Begin();
    SestaviUrnik();
    if (options_.UseGeneralRooms) UseGeneralRooms();
    if (options_.ContinueUntilStopped) RunThirdRound();
}

void Construction::UpdateStatus() {
    sink_->ShowProgress(progressBase_ - progressLeft_, ProgressTotal(progressBase_));
    YieldToLoop();
}

ThirdRoundProgress Construction::ShowThirdRoundProgress() const {
    const qint64 now = dd::sys::monotonicMs();
    const QLocale locale;
    // Without any hours the share is 0 instead of a division by zero.
    const double share = frames_.TotalHours > 0 ? 100.0 * placedCount_ / frames_.TotalHours : 0.0;
    ThirdRoundProgress p;
    p.SinceStart = ElapsedText(now - startTimeMs_);
    p.SinceChange = ElapsedText(now - lastChangeTimeMs_);
    p.Changes = locale.toString(placedCount_ - placedAtThirdStart_);
    p.Constructed = QStringLiteral("%1 / %2 = %3%")
                        .arg(placedCount_)
                        .arg(frames_.TotalHours)
                        .arg(locale.toString(share, 'f', 2));
    return p;
}

QString Construction::ConstructedText() const {
    if (!saved_) return {};
    return ConstructedPercentText(frames_.TotalHours, frames_.HoursToPlace);
}

}  // namespace dd::timetable
