// The recovery copy on a handbook of about 60,000 objects: what every
// confirmed change costs (the whole base's image, written whole), and the
// image alone.  The base has
// the shape of the main window's benchmark handbook: dimension classes,
// quantities, a unit and a tie per unit, constants, groups three deep, and
// ten thousand formulas with their described variables.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "base.h"
#include "main/base_image.h"
#include "main/base_session.h"
#include "main/paths.h"
#include "main/recovery.h"
#include "platform/text.h"

namespace tessarin::bench {
namespace {

template <size_t N>
void setText(char (&field)[N], const QString &text) {
    toField(text, field, N);
}

template <class Record>
Record *fresh(ObjectKind kind) {
    return static_cast<Record *>(NewObject(kind));
}

template <class Record>
Record *keep(ObjectKind kind, Record *record) {
    return AddToBase(kind, record) == 0xFF ? record : nullptr;
}

// Builds the handbook into the open base; the number of objects added.
int buildHandbook() {
    constexpr int kDimensionClasses = 300, kQuantities = 2000, kMeasures = 10000, kConstants = 3000;
    constexpr int kGroups = 60, kFormulas = 10000;
    int added = 0;
    std::vector<DimensionClass *> dimensions;
    for (int i = 0; i < kDimensionClasses; ++i) {
        auto *d = fresh<DimensionClass>(okDimensionClass);
        for (int e = 0, rest = i; e < 4; ++e, rest /= 5) d->Exponent[e] = static_cast<int8_t>(rest % 5 - 2);
        dimensions.push_back(keep(okDimensionClass, d));
    }
    std::vector<Quantity *> quantities;
    for (int i = 0; i < kQuantities; ++i) {
        auto *q = fresh<Quantity>(okQuantity);
        setText(q->Name, QStringLiteral("Величина %1").arg(i));
        q->DimensionClass = dimensions[i % kDimensionClasses];
        quantities.push_back(keep(okQuantity, q));
    }
    std::vector<Tie *> ties;
    const auto tie = [&](Quantity *q, Measure *m) {
        auto *t = fresh<Tie>(okTie);
        t->Quantity = q;
        t->Measure = m;
        return keep(okTie, t);
    };
    for (int i = 0; i < kMeasures; ++i) {
        auto *m = fresh<Measure>(okMeasure);
        setText(m->Mark, QStringLiteral("ед%1").arg(i));
        setText(m->Name, QStringLiteral("единица номер %1").arg(i));
        m->Coefficient = i % 7 == 0 ? 1.0L : 1.0L + i * 0.001L;
        Quantity *q = quantities[i % kQuantities];
        m->DimensionClass = q->DimensionClass;
        keep(okMeasure, m);
        ties.push_back(tie(q, m));
    }
    for (int i = 0; i < kConstants; ++i) {
        auto *c = fresh<Constant>(okConstant);
        setText(c->Mark, QStringLiteral("к%1").arg(i));
        setText(c->Name, QStringLiteral("Постоянная номер %1").arg(i));
        c->Value = 0.25L + i * 1.5L;
        c->Tie =
            tie(quantities[(i + 1) % kQuantities], ties[static_cast<size_t>(i) * 3 % ties.size()]->Measure);
        keep(okConstant, c);
    }
    std::vector<Group *> groups;
    for (int i = 0; i < kGroups; ++i) {
        auto *g = fresh<Group>(okGroup);
        setText(g->Name, QStringLiteral("Раздел %1").arg(i));
        g->Parent = i < 4 ? nullptr : groups[i < 16 ? i % 4 : 4 + i % 12];
        groups.push_back(keep(okGroup, g));
    }
    Picture *picture = fresh<Picture>(okPicture);
    for (int i = 0; i < PICTURE_SIZE; i += 31) picture->Bits[i] = static_cast<uint8_t>(i);
    keep(okPicture, picture);
    for (int i = 0; i < kFormulas; ++i) {
        auto *f = fresh<Formula>(okFormula);
        setText(f->Content, QStringLiteral("y%1=a%1*x+b").arg(i));
        setText(f->Description, QStringLiteral("Линейная зависимость номер %1").arg(i));
        f->Group = groups[i % kGroups];
        f->Picture = i % 100 == 0 ? picture : nullptr;
        keep(okFormula, f);
        const QString marks[] = {QStringLiteral("y%1").arg(i), QStringLiteral("a%1").arg(i),
                                 QStringLiteral("x")};
        for (int k = 0; k < (i % 2 == 0 ? 3 : 2); ++k) {
            auto *v = fresh<Variable>(okVariable);
            setText(v->Mark, marks[k]);
            setText(v->Description, QStringLiteral("Переменная %1 формулы %2").arg(k).arg(i));
            v->Formula = f;
            v->Tie = ties[static_cast<size_t>(i * 7 + k) % ties.size()];
            keep(okVariable, v);
        }
    }
    BaseStatistics statistics{};
    BaseStatistics *out = &statistics;
    BaseStatistic(&out);
    for (uint16_t count : statistics.Count) added += count;
    return added;
}

// The handbook open in a session of a scratch program directory.
class OpenHandbook {
  public:
    OpenHandbook() {
        setProgramDirectory(dir_.path());
        BaseInit(toBase(dir_.filePath(QStringLiteral("absent.tob"))).constData());
        objects = buildHandbook();
        ChangeBaseName(toBase(dir_.filePath(QStringLiteral("Data.tob"))).constData());
        BaseDone();
        session.open(QStringLiteral("Data.tob"));
    }
    ~OpenHandbook() {
        session.close();
        setProgramDirectory({});
    }

    QTemporaryDir dir_;
    BaseSession session;
    int objects = 0;
};

void BM_ConfirmedChange(benchmark::State &state) {
    OpenHandbook handbook;
    for (auto _ : state) handbook.session.confirmedChange();
    state.counters["objects"] = handbook.objects;
    state.counters["copy_bytes"] = static_cast<double>(QFile(recoveryFileOf(handbook.session.file())).size());
}
BENCHMARK(BM_ConfirmedChange)->Unit(benchmark::kMillisecond);

// The part of the change that does not depend on the disk: the base's image.
void BM_RecoveryImage(benchmark::State &state) {
    OpenHandbook handbook;
    for (auto _ : state) benchmark::DoNotOptimize(openBaseImage());
    state.counters["image_bytes"] = static_cast<double>(openBaseImage().size());
}
BENCHMARK(BM_RecoveryImage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessarin::bench
