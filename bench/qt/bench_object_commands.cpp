// The main window's object commands on a base of about 60,000 objects:
// deleting a group of 10,000 formulas (and their variables) with the list
// shown again afterwards, and pasting a complex of 20 formulas and 40
// described variables into another group.  Both go through the editors
// interface.  The program's own editors are used when they are the dialogs,
// with a platform that accepts every dialog and answers Yes; until then the
// benchmark installs editors that store as the dialogs' entries do.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>
#include <chrono>
#include <memory>

#include "base.h"
#include "editors/editors.h"
#include "editors/records.h"
#include "main/base_lists.h"
#include "main/configuration.h"
#include "main/main_form_probe.h"
#include "main/paths.h"
#include "platform/text.h"
#include "silent_platform.h"

namespace tessarin::bench {
namespace {

const QByteArray kEmptyBase("TDB\x01\x00", 5);
const QString kBaseName = QStringLiteral("Commands.tob");

constexpr int kDimensionClasses = 200, kQuantities = 1500, kMeasures = 6000, kConstants = 1500;
constexpr int kGroups = 60, kFormulasPerGroup = 170;
constexpr int kLargeGroupFormulas = 10000;
constexpr int kSystemFormulas = 20, kSystemVariables = 40;

template <class Record>
Record *stored(Owned<Record> record) {
    Record *raw = record.get();
    if (AddToBase(kKindOf<Record>, raw) != 0xFF) return nullptr;  // freed by `record`
    return record.release();
}

template <size_t N>
void setText(char (&field)[N], const QString &text) {
    toField(text, field, N);
}

Formula *addFormula(const QString &content, Group *group, Complex *complex) {
    Owned<Formula> formula = newRecord<Formula>();
    setText(formula->Content, content);
    setText(formula->Description, QStringLiteral("Зависимость ") + content);
    formula->Group = group;
    formula->Complex = complex;
    return stored(std::move(formula));
}

Variable *addVariable(const QString &mark, Formula *formula, Complex *complex, Tie *tie) {
    Owned<Variable> variable = newRecord<Variable>();
    setText(variable->Mark, mark);
    setText(variable->Description, QStringLiteral("Величина ") + mark);
    variable->Formula = formula;
    variable->Complex = complex;
    variable->Tie = tie;
    return stored(std::move(variable));
}

// A group of 10,000 formulas, each with one or two described variables.
Group *addLargeGroup(const QString &name, Group *parent, Tie *tie) {
    Owned<Group> made = newRecord<Group>();
    setText(made->Name, name);
    made->Parent = parent;
    Group *group = stored(std::move(made));
    for (int i = 0; group && i < kLargeGroupFormulas; ++i) {
        Formula *formula = addFormula(QStringLiteral("y%1=a%1*x+b").arg(i), group, nullptr);
        addVariable(QStringLiteral("y%1").arg(i), formula, nullptr, tie);
        if (i % 2 == 0) addVariable(QStringLiteral("a%1").arg(i), formula, nullptr, nullptr);
    }
    return group;
}

// The handbook: units, constants, groups of formulas, the large group and
// one large system.
void buildBase() {
    std::vector<DimensionClass *> classes;
    for (int i = 0; i < kDimensionClasses; ++i) {
        Owned<DimensionClass> d = newRecord<DimensionClass>();
        for (int e = 0, rest = i; e < 4; ++e, rest /= 5) d->Exponent[e] = static_cast<int8_t>(rest % 5 - 2);
        classes.push_back(stored(std::move(d)));
    }
    std::vector<Quantity *> quantities;
    for (int i = 0; i < kQuantities; ++i) {
        Owned<Quantity> q = newRecord<Quantity>();
        setText(q->Name, QStringLiteral("Величина %1").arg(i));
        q->DimensionClass = classes[i % kDimensionClasses];
        quantities.push_back(stored(std::move(q)));
    }
    std::vector<Tie *> ties;
    for (int i = 0; i < kMeasures; ++i) {
        Owned<Measure> m = newRecord<Measure>();
        setText(m->Mark, QStringLiteral("ед%1").arg(i));
        setText(m->Name, QStringLiteral("единица %1").arg(i));
        m->Coefficient = 1.0L + i * 0.001L;
        Quantity *q = quantities[i % kQuantities];
        m->DimensionClass = q->DimensionClass;
        Owned<Tie> t = newRecord<Tie>();
        t->Quantity = q;
        t->Measure = stored(std::move(m));
        ties.push_back(stored(std::move(t)));
    }
    for (int i = 0; i < kConstants; ++i) {
        Owned<Constant> c = newRecord<Constant>();
        setText(c->Mark, QStringLiteral("к%1").arg(i));
        setText(c->Name, QStringLiteral("Постоянная %1").arg(i));
        c->Value = 1.5L * i;
        c->Tie = ties[static_cast<size_t>(i) * 3 % ties.size()];
        stored(std::move(c));
    }
    std::vector<Group *> groups;
    for (int i = 0; i < kGroups - 1; ++i) {
        Owned<Group> g = newRecord<Group>();
        setText(g->Name, QStringLiteral("Раздел %1").arg(i));
        g->Parent = i < 4 ? nullptr : groups[static_cast<size_t>(i % 4)];
        groups.push_back(stored(std::move(g)));
        for (int k = 0; k < kFormulasPerGroup; ++k) {
            Formula *f = addFormula(QStringLiteral("z%1_%2=c*t^2/2").arg(i).arg(k), groups.back(), nullptr);
            addVariable(QStringLiteral("z%1_%2").arg(i).arg(k), f, nullptr, ties[static_cast<size_t>(k)]);
        }
    }
    addLargeGroup(QStringLiteral("Линейные зависимости"), groups[0], ties[0]);

    Owned<Complex> made = newRecord<Complex>();
    setText(made->Name, QStringLiteral("Большая система"));
    made->Group = groups[1];
    made->Picture = stored(newRecord<Picture>());
    Complex *system = stored(std::move(made));
    for (int i = 0; i < kSystemFormulas; ++i)
        addFormula(QStringLiteral("p%1=q%1*r%1+s%2").arg(i).arg(i + 1), nullptr, system);
    for (int i = 0; i < kSystemVariables; ++i)
        addVariable(i % 2 ? QStringLiteral("q%1").arg(i / 2) : QStringLiteral("p%1").arg(i / 2), nullptr,
                    system, ties[static_cast<size_t>(i)]);
}

// The program's directory with the base built once, written back before every start.
class ProgramDirectory {
  public:
    ProgramDirectory() {
        if (!dir_.isValid()) return;
        setProgramDirectory(dir_.path());
        QDir::setCurrent(dir_.path());
        const QString file = dir_.filePath(kBaseName);
        write(kBaseName, kEmptyBase);
        BaseInit(toBase(file).constData());
        buildBase();
        BaseStatistics counts{};
        BaseStatistics *out = &counts;
        BaseStatistic(&out);
        for (uint16_t count : counts.Count) objects_ += count;
        BaseDone();
        QFile built(file);
        if (built.open(QIODevice::ReadOnly)) base_ = built.readAll();
        Configuration config;
        config.baseName = kBaseName;
        config_ = encodeConfiguration(config);
    }
    ~ProgramDirectory() { setProgramDirectory({}); }
    bool ready() const { return !base_.isEmpty(); }
    int objects() const { return objects_; }
    void restore() const {
        write(kBaseName, base_);
        write(QString::fromLatin1(kConfigFileName), config_);
    }

  private:
    void write(const QString &name, const QByteArray &bytes) const {
        QFile out(dir_.filePath(name));
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(bytes);
    }
    QTemporaryDir dir_;
    QByteArray base_, config_;
    int objects_ = 0;
};

ProgramDirectory &programDirectory() {
    static ProgramDirectory directory;
    return directory;
}

// The user accepts every dialog as filled in and answers Yes; what the
// program says is recorded by the silent platform, which comes back after.
class AcceptingPlatform : public Platform {
  public:
    AcceptingPlatform() { setPlatform(this); }
    ~AcceptingPlatform() override { setPlatform(&silentPlatform()); }
    AcceptingPlatform(const AcceptingPlatform &) = delete;
    AcceptingPlatform &operator=(const AcceptingPlatform &) = delete;

    void message(MessageKind kind, const QString &text) override { silentPlatform().message(kind, text); }
    bool ask(const QString &, const QString &) override { return true; }
    int runModal(QDialog &) override { return QDialog::Accepted; }
    QString openFileName(const QString &, const QString &, const QString &, int) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString clipboardText() override { return {}; }
    void setClipboardText(const QString &) override {}
    bool printDocument(const QTextDocument &, const QString &) override { return false; }
    void helpContents() override {}
    void helpTopic(const QString &) override {}
    void helpContext(int) override {}
};

// The program started on the base, its window active and the objects list
// focused, with the program's own editors and a user who accepts.
class Session {
  public:
    Session() {
        programDirectory().restore();
        form = std::make_unique<TMainForm>();
        form->show();
        form->activateWindow();
        for (int i = 0; i < 1000 && QApplication::activeWindow() != form.get(); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        focusObjects();
    }
    ~Session() { form.reset(); }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    const MainFormControls &ui() const { return MainFormProbe::controls(*form); }
    const MainFormCommands &actions() const { return MainFormProbe::commands(*form); }
    void focusObjects() {
        ui().ObjectsIDGrid->setFocus();
        QApplication::processEvents();
        form->RefreshCommands();
    }

    std::unique_ptr<TMainForm> form;
};

template <class Record>
Record *find(ObjectKind kind, const QString &name) {
    return static_cast<Record *>(FindUniqueObject(kind, toBase(name).constData(), nullptr, nullptr));
}

bool ready(benchmark::State &state) {
    if (!programDirectory().ready()) {
        state.SkipWithError("the base was not built");
        return false;
    }
    silentPlatform().shown.clear();
    return true;
}

// A figure over a command that said something, or did nothing, means nothing.
void check(benchmark::State &state, bool done) {
    if (!silentPlatform().shown.isEmpty())
        state.SkipWithError(
            ("the program said: " + silentPlatform().shown.join(" | ")).toStdString().c_str());
    else if (!done)
        state.SkipWithError("the command did not change the base");
    state.counters["objects"] = programDirectory().objects();
}

// "Удалить" on a group of 10,000 formulas and 15,000 described variables,
// the level listed anew afterwards.  Each round deletes a group built for it.
void BM_DeleteGroupOfTenThousandFormulas(benchmark::State &state) {
    if (!ready(state)) return;
    Session session;
    auto *parent = find<Group>(okGroup, QStringLiteral("Раздел 0"));
    Tie *tie = static_cast<Tie *>(selectAll(okTie).front());
    bool done = true;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Group *doomed = addLargeGroup(QStringLiteral("Удаляемая группа %1").arg(round++), parent, tie);
        session.form->ShowLevel(okGroup, parent, doomed, okGroup);
        session.focusObjects();
        AcceptingPlatform accepting;
        state.ResumeTiming();
        session.actions().DeleteAction->trigger();
        QApplication::processEvents();
        state.PauseTiming();
        done = done && doomed &&
               FindUniqueObject(okGroup,
                                toBase(QStringLiteral("Удаляемая группа %1").arg(round - 1)).constData(),
                                nullptr, nullptr) == nullptr;
        state.ResumeTiming();
    }
    state.counters["rows_after"] = session.ui().ObjectsIDGrid->RowCount();
    check(state, done);
}

// "Вставить" of a complex of 20 formulas and 40 described variables into
// another group; each round removes the copy again.
void BM_PasteComplexOfTwentyFormulas(benchmark::State &state) {
    if (!ready(state)) return;
    Session session;
    auto *home = find<Group>(okGroup, QStringLiteral("Раздел 1"));
    auto *target = find<Group>(okGroup, QStringLiteral("Раздел 2"));
    auto *system = static_cast<Complex *>(
        FindUniqueObject(okComplex, toBase(QStringLiteral("Большая система")).constData(), home, nullptr));
    if (!system || !home || !target) {
        state.SkipWithError("the system is not in the base");
        return;
    }
    session.form->ShowLevel(okGroup, home, system, okComplex);
    session.focusObjects();
    session.actions().CopyAction->trigger();
    bool done = true;
    for (auto _ : state) {
        state.PauseTiming();
        session.form->ShowLevel(okGroup, target, nullptr, okNone);
        session.focusObjects();
        AcceptingPlatform accepting;
        state.ResumeTiming();
        session.actions().PasteAction->trigger();
        QApplication::processEvents();
        state.PauseTiming();
        void *copy = FindUniqueObject(okComplex, toBase(QStringLiteral("Большая система")).constData(),
                                      target, nullptr);
        done = done && copy && selectChildren(okComplex, copy, okFormula).size() == kSystemFormulas;
        if (copy) {
            RemoveFromBase(okComplex, &copy);
            DisposeObject(&copy);
        }
        state.ResumeTiming();
    }
    check(state, done);
}

}  // namespace
}  // namespace tessarin::bench

BENCHMARK(tessarin::bench::BM_DeleteGroupOfTenThousandFormulas)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();
BENCHMARK(tessarin::bench::BM_PasteComplexOfTwentyFormulas)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseRealTime();
