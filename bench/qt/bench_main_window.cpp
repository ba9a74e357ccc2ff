// The main window over a large handbook of about 60,000 objects: starting
// and closing the program on it, opening a group of 10,000 formulas,
// clicking one of those formulas, and the tools over the same base: a find
// of tens of thousands of objects, the statistics window, and the
// calculator's "=" on long expressions.  The base is built once through the base
// library, in a scratch program directory with a configuration naming it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include "base.h"
#include "editors/formula_props_form.h"
#include "editors/no_editors.h"
#include "editors/records.h"
#include "editors/tie_frame.h"
#include "editors/vars_frame.h"
#include "engine/engine.h"
#include "main/configuration.h"
#include "main/icons.h"
#include "main/main_form_probe.h"
#include "main/paths.h"
#include "platform/text.h"
#include "silent_platform.h"
#include "solver.h"
#include "tools/button_panel_frame.h"
#include "tools/calculator_form.h"
#include "tools/find_form.h"
#include "tools/statistic_form.h"
#include "task/task_form.h"
#include "task/task_model.h"

namespace tessarin::bench {
namespace {

const QByteArray kEmptyBase("TDB\x01\x00", 5);
const QString kBaseName = QStringLiteral("Handbook.tob");
// The group of 10,000 formulas.
const QString kLargeGroup = QStringLiteral("Линейные зависимости");

constexpr int kDimensionClasses = 300;
constexpr int kQuantities = 2000;
constexpr int kMeasures = 10000;
constexpr int kConstants = 3000;
constexpr int kTopGroups = 4, kMiddleGroups = 12, kLowGroups = 44;  // 60 groups, three deep
constexpr int kFormulasPerGroup = 3;
constexpr int kComplexes = 6, kFormulasPerComplex = 3;
constexpr int kLargeGroupFormulas = 10000;

template <size_t N>
void setText(char (&field)[N], const QString &text) {
    toField(text, field, N);
}

// Builds the handbook into the open base.  Every name is distinct, so the
// base refuses nothing; `refused` says otherwise.
class HandbookBuilder {
  public:
    void build() {
        addDimensionClasses();
        addQuantities();
        addMeasures();
        addConstants();
        addGroups();
        addSmallFormulas();
        addComplexes();
        addLargeGroup();
    }

    int added = 0;
    int refused = 0;

  private:
    template <class Record>
    Record *make(ObjectKind kind) {
        return static_cast<Record *>(NewObject(kind));
    }
    template <class Record>
    Record *keep(ObjectKind kind, Record *record) {
        if (AddToBase(kind, record) == 0xFF) {
            ++added;
            return record;
        }
        ++refused;
        void *object = record;
        DisposeObject(&object);
        return nullptr;
    }

    // Distinct vectors: i written in base 5 over the first four exponents.
    void addDimensionClasses() {
        for (int i = 0; i < kDimensionClasses; ++i) {
            auto *d = make<DimensionClass>(okDimensionClass);
            for (int e = 0, rest = i; e < 4; ++e, rest /= 5)
                d->Exponent[e] = static_cast<int8_t>(rest % 5 - 2);
            dimensions_.push_back(keep(okDimensionClass, d));
        }
    }
    void addQuantities() {
        for (int i = 0; i < kQuantities; ++i) {
            auto *q = make<Quantity>(okQuantity);
            setText(q->Name, QStringLiteral("Величина %1").arg(i));
            q->DimensionClass = dimensions_[i % kDimensionClasses];
            quantities_.push_back(keep(okQuantity, q));
        }
    }
    // Each unit serves the quantity it is made for.
    void addMeasures() {
        for (int i = 0; i < kMeasures; ++i) {
            auto *m = make<Measure>(okMeasure);
            setText(m->Mark, QStringLiteral("ед%1").arg(i));
            setText(m->Name, QStringLiteral("единица номер %1").arg(i));
            m->Coefficient = i % 7 == 0 ? 1.0L : 1.0L + i * 0.001L;
            Quantity *q = quantities_[i % kQuantities];
            m->DimensionClass = q->DimensionClass;
            keep(okMeasure, m);
            ties_.push_back(tie(q, m));
        }
    }
    Tie *tie(Quantity *q, Measure *m) {
        auto *t = make<Tie>(okTie);
        t->Quantity = q;
        t->Measure = m;
        return keep(okTie, t);
    }
    // A constant is measured in a unit of its own tie.
    void addConstants() {
        for (int i = 0; i < kConstants; ++i) {
            auto *c = make<Constant>(okConstant);
            setText(c->Mark, QStringLiteral("к%1").arg(i));
            setText(c->Name, QStringLiteral("Постоянная номер %1").arg(i));
            c->Value = 0.25L + i * 1.5L;
            Measure *m = ties_[static_cast<size_t>(i) * 3 % ties_.size()]->Measure;
            c->Tie = tie(quantities_[(i + 1) % kQuantities], m);
            keep(okConstant, c);
        }
    }
    Group *group(const QString &name, Group *parent) {
        auto *g = make<Group>(okGroup);
        setText(g->Name, name);
        g->Parent = parent;
        return keep(okGroup, g);
    }
    void addGroups() {
        std::vector<Group *> top, middle;
        for (int i = 0; i < kTopGroups; ++i)
            top.push_back(group(QStringLiteral("Раздел %1").arg(i), nullptr));
        for (int i = 0; i < kMiddleGroups; ++i)
            middle.push_back(group(QStringLiteral("Подраздел %1").arg(i), top[i % kTopGroups]));
        groups_ = top;
        groups_.insert(groups_.end(), middle.begin(), middle.end());
        // The large group is the first of the lowest level.
        largeGroup_ = group(kLargeGroup, middle[0]);
        for (int i = 1; i < kLowGroups; ++i)
            groups_.push_back(group(QStringLiteral("Тема %1").arg(i), middle[i % kMiddleGroups]));
    }
    Formula *formula(const QString &content, const QString &description, Group *g, Complex *c) {
        auto *f = make<Formula>(okFormula);
        setText(f->Content, content);
        setText(f->Description, description);
        f->Group = g;
        f->Complex = c;
        return keep(okFormula, f);
    }
    Variable *variable(const QString &mark, const QString &description, Formula *f, Complex *c, Tie *t) {
        auto *v = make<Variable>(okVariable);
        setText(v->Mark, mark);
        setText(v->Description, description);
        v->Formula = f;
        v->Complex = c;
        v->Tie = t;
        return keep(okVariable, v);
    }
    Tie *someTie(int i) { return ties_[static_cast<size_t>(i) % ties_.size()]; }

    void addSmallFormulas() {
        int n = 0;
        for (Group *g : groups_)
            for (int k = 0; k < kFormulasPerGroup; ++k, ++n) {
                Formula *f = formula(QStringLiteral("z%1=c%1*t^2/2").arg(n),
                                     QStringLiteral("Путь при разгоне %1").arg(n), g, nullptr);
                variable(QStringLiteral("z%1").arg(n), QStringLiteral("Путь %1").arg(n), f, nullptr,
                         someTie(n));
                variable(QStringLiteral("c%1").arg(n), QStringLiteral("Ускорение %1").arg(n), f, nullptr,
                         someTie(n + 1));
            }
    }
    // Systems of three formulas, their variables described for the system.
    void addComplexes() {
        for (int i = 0; i < kComplexes; ++i) {
            auto *c = make<Complex>(okComplex);
            setText(c->Name, QStringLiteral("Система %1").arg(i));
            c->Group = groups_[kTopGroups + i % kMiddleGroups];
            keep(okComplex, c);
            const QString contents[kFormulasPerComplex] = {QStringLiteral("p%1=q%1*r").arg(i),
                                                           QStringLiteral("q%1=r+s%1").arg(i),
                                                           QStringLiteral("s%1=r*2").arg(i)};
            for (const QString &content : contents) formula(content, QStringLiteral("Связь"), c->Group, c);
            for (const QString &mark : {QStringLiteral("p%1").arg(i), QStringLiteral("q%1").arg(i),
                                        QStringLiteral("s%1").arg(i), QStringLiteral("r")})
                variable(mark, QStringLiteral("Параметр системы"), nullptr, c, someTie(i));
        }
    }
    // y_i and a_i are described for every formula, x for every other one;
    // b never is, as a handbook leaves some variables undescribed.
    void addLargeGroup() {
        for (int i = 0; i < kLargeGroupFormulas; ++i) {
            Formula *f =
                formula(QStringLiteral("y%1=a%1*x+b").arg(i),
                        QStringLiteral("Линейная зависимость номер %1").arg(i), largeGroup_, nullptr);
            variable(QStringLiteral("y%1").arg(i), QStringLiteral("Отклик %1").arg(i), f, nullptr,
                     someTie(i));
            variable(QStringLiteral("a%1").arg(i), QStringLiteral("Наклон %1").arg(i), f, nullptr,
                     someTie(i * 7));
            if (i % 2 == 0) variable(QStringLiteral("x"), QStringLiteral("Аргумент"), f, nullptr, someTie(0));
        }
    }

    std::vector<DimensionClass *> dimensions_;
    std::vector<Quantity *> quantities_;
    std::vector<Tie *> ties_;
    std::vector<Group *> groups_;  // all but the large group
    Group *largeGroup_ = nullptr;
};

// The program's directory for the whole run: the handbook and a
// configuration that names it, kept as built so that every start finds the
// same files.
class ProgramDirectory {
  public:
    ProgramDirectory() {
        if (!dir_.isValid()) {
            error_ = QStringLiteral("no scratch directory");
            return;
        }
        setProgramDirectory(dir_.path());
        QDir::setCurrent(dir_.path());
        buildBase();
        Configuration config;
        config.baseName = kBaseName;
        config_ = encodeConfiguration(config);
        restore();
    }
    ~ProgramDirectory() { setProgramDirectory({}); }

    // Empty when the directory is ready.
    const QString &error() const { return error_; }
    int objects() const { return objects_; }

    // Puts back the files that a closing window rewrote.
    void restore() const {
        write(kBaseName, base_);
        write(QString::fromLatin1(kConfigFileName), config_);
    }

  private:
    void buildBase() {
        const QString file = dir_.filePath(kBaseName);
        write(kBaseName, kEmptyBase);
        BaseInit(toBase(file).constData());
        HandbookBuilder builder;
        builder.build();
        BaseDone();
        objects_ = builder.added;
        if (builder.refused > 0) error_ = QStringLiteral("the base refused %1 objects").arg(builder.refused);
        if (BaseLastResult() != 0) error_ = QStringLiteral("the base was not written");
        QFile built(file);
        if (built.open(QIODevice::ReadOnly)) base_ = built.readAll();
    }
    void write(const QString &name, const QByteArray &bytes) const {
        QFile file(dir_.filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
    }

    QTemporaryDir dir_;
    QString error_;
    QByteArray base_, config_;
    int objects_ = 0;
};

ProgramDirectory &programDirectory() {
    static ProgramDirectory directory;
    return directory;
}

// A started program: the window constructed on the handbook, shown, and the
// events of showing it processed.
std::unique_ptr<TMainForm> startProgram() {
    auto form = std::make_unique<TMainForm>();
    form->show();
    // Offscreen windows are exposed at once; the bound only keeps a broken
    // platform from hanging the run.
    for (int i = 0; i < 1000 && !(form->windowHandle() && form->windowHandle()->isExposed()); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    QApplication::processEvents();
    return form;
}

void skip(benchmark::State &state, const QString &why) {
    state.SkipWithError(why.toStdString().c_str());  // copied by the library
}

// False, with the run marked skipped, when the directory is not ready or the
// program said something: a figure over a base that failed to open means nothing.
bool ready(benchmark::State &state) {
    ProgramDirectory &program = programDirectory();
    if (!program.error().isEmpty()) {
        skip(state, program.error());
        return false;
    }
    program.restore();
    silentPlatform().shown.clear();
    return true;
}

// The second half of that check, once the run is over.
bool quiet(benchmark::State &state) {
    if (silentPlatform().shown.isEmpty()) return true;
    skip(state, "the program said: " + silentPlatform().shown.join(" | "));
    return false;
}

Group *largeGroup() {
    return static_cast<Group *>(FindUniqueObject(okGroup, toBase(kLargeGroup).constData(), nullptr, nullptr));
}

// The main thread's processor time: the program does all its work there,
// and unlike the wall clock it does not grow with the load of other
// processes on the machine.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The whole life of the program on the handbook; the counters split it, in
// wall and in processor time, into starting (read the configuration and the
// base, fill the lists, show) and closing (write the base and the
// configuration back, which waits for the disk).
void BM_StartUpAndClose(benchmark::State &state) {
    if (!ready(state)) return;
    double starting = 0, closing = 0, startingWall = 0, closingWall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        programDirectory().restore();
        state.ResumeTiming();
        const double begin = threadSeconds();
        const Clock::time_point beginWall = Clock::now();
        std::unique_ptr<TMainForm> form = startProgram();
        const double shown = threadSeconds();
        const Clock::time_point shownWall = Clock::now();
        form.reset();
        starting += shown - begin;
        closing += threadSeconds() - shown;
        startingWall += seconds(shownWall - beginWall);
        closingWall += seconds(Clock::now() - shownWall);
    }
    if (!quiet(state)) return;
    state.counters["objects"] = programDirectory().objects();
    state.counters["start_ms"] = benchmark::Counter(startingWall * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["close_ms"] = benchmark::Counter(closingWall * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["start_cpu_ms"] = benchmark::Counter(starting * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["close_cpu_ms"] = benchmark::Counter(closing * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartUpAndClose)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Opening the group of 10,000 formulas on a started window.
void BM_ShowLevelOfLargeGroup(benchmark::State &state) {
    if (!ready(state)) return;
    std::unique_ptr<TMainForm> form = startProgram();
    Group *group = largeGroup();
    if (!group) {
        state.SkipWithError("the large group is not in the base");
        return;
    }
    for (auto _ : state) {
        form->ShowLevel(1, group, nullptr, 0);
        QApplication::processEvents();
    }
    state.counters["rows"] = MainFormProbe::controls(*form).ObjectsIDGrid->RowCount();
    quiet(state);
}
BENCHMARK(BM_ShowLevelOfLargeGroup)->Unit(benchmark::kMillisecond)->UseRealTime();

// A click on a formula row of that group: the formula is parsed and its
// variables are looked up and listed.  Rows are visited in a scattered order.
void BM_ClickFormulaRow(benchmark::State &state) {
    if (!ready(state)) return;
    std::unique_ptr<TMainForm> form = startProgram();
    Group *group = largeGroup();
    if (!group) {
        state.SkipWithError("the large group is not in the base");
        return;
    }
    form->ShowLevel(1, group, nullptr, 0);
    QApplication::processEvents();
    const int rows = MainFormProbe::controls(*form).ObjectsIDGrid->RowCount();
    int row = 0;
    for (auto _ : state) {
        if (rows > 0) MainFormProbe::controls(*form).ObjectsIDGrid->setCurrentRow(row);
        form->ObjectsIDGridClick();
        QApplication::processEvents();
        row = rows > 0 ? (row + 7919) % rows : 0;
    }
    state.counters["rows"] = rows;
    state.counters["source_rows"] = MainFormProbe::controls(*form).VarsIDGrid->RowCount();
    quiet(state);
}
BENCHMARK(BM_ClickFormulaRow)->Unit(benchmark::kMillisecond)->UseRealTime();

// A find whose name part is in 23,000 names and descriptions (every unit,
// every constant and every formula of the large group), from the click on
// "Поиск" to the sorted results shown.
void BM_FindTensOfThousands(benchmark::State &state) {
    if (!ready(state)) return;
    std::unique_ptr<TMainForm> form = startProgram();
    const TImageList kindImages = kindImageList();
    TFindForm find(searchableKinds(), &kindImages, [](ObjectKind, void *) {});
    find.setConditions(QStringLiteral("номер"), QString());
    find.show();
    QApplication::processEvents();
    for (auto _ : state) {
        find.FindButtonClick();
        QApplication::processEvents();
        state.PauseTiming();
        state.counters["rows"] = find.resultsGrid()->RowCount();
        find.FindButtonClick();  // "Заново"
        QApplication::processEvents();
        state.ResumeTiming();
    }
    quiet(state);
}
BENCHMARK(BM_FindTensOfThousands)->Unit(benchmark::kMillisecond)->UseRealTime();

// The statistics window built, counted and shown over the handbook.
void BM_OpenStatistics(benchmark::State &state) {
    if (!ready(state)) return;
    std::unique_ptr<TMainForm> form = startProgram();
    for (auto _ : state) {
        TStatisticForm statistic(form->BaseName());
        statistic.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(statistic.cellText(11, 1));
    }
    quiet(state);
}
BENCHMARK(BM_OpenStatistics)->Unit(benchmark::kMillisecond)->UseRealTime();

// "=" on a sum of ones of the given length in bytes, up to 60 KiB; the
// figures fit a line.
void BM_CalculatorEquals(benchmark::State &state) {
    SolverInit();
    silentPlatform().shown.clear();
    int clipboardTextLength = 0;
    TCalculatorForm calculator(clipboardTextLength);
    const int length = static_cast<int>(state.range(0));
    QString expression = QStringLiteral("1");
    while (expression.size() + 2 <= length) expression += QStringLiteral("+1");
    for (auto _ : state) {
        state.PauseTiming();
        calculator.keypad()->setText(expression);
        state.ResumeTiming();
        calculator.EqualsButtonClick();
    }
    state.counters["result"] = calculator.keypad()->Text().toDouble();
    state.SetComplexityN(length);
    SolverDone();
    quiet(state);
}
BENCHMARK(BM_CalculatorEquals)
    ->RangeMultiplier(2)
    ->Range(7680, 61440)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
// ---------------------------------------------------------------- task wizard

// Opening the task wizard: its formula list holds every complex and every
// formula outside one (over 10,000 rows), each with its kind picture and mark.
void BM_OpenTaskWizard(benchmark::State &state) {
    if (!ready(state)) return;
    std::unique_ptr<TMainForm> form = startProgram();
    const TImageList images = kindImageList();
    int rows = 0;
    for (auto _ : state) {
        TTaskForm task(form.get());
        task.setImageList(&images);
        task.show();
        QApplication::processEvents();
        rows = task.findChild<TIDGrid *>("FormulesIDGrid")->RowCount();
    }
    state.counters["rows"] = rows;
    quiet(state);
}
BENCHMARK(BM_OpenTaskWizard)->Unit(benchmark::kMillisecond)->UseRealTime();

// Step 2 with 50 chosen rows: the six complexes and 44 formulas scattered
// over the list; each step builds the task's system and its links anew.
void BM_TaskWizardLinksOfFiftyRows(benchmark::State &state) {
    if (!ready(state)) return;
    std::unique_ptr<TMainForm> form = startProgram();
    const TImageList images = kindImageList();
    TTaskForm task(form.get());
    task.setImageList(&images);
    task.show();
    QApplication::processEvents();
    auto *formulas = task.findChild<TIDGrid *>("FormulesIDGrid");
    auto *forward = task.findChild<QPushButton *>("ForwardButton");
    auto *back = task.findChild<QPushButton *>("BackButton");
    const int rows = formulas->RowCount();
    for (int chosen = 0, row = 0; chosen < 50 && rows > 0; ++chosen, row = (row + 211) % rows) {
        formulas->setCurrentRow(chosen < 6 ? chosen : row);
        formulas->setCurrentColumn(1);
        emit formulas->OnClick();
    }
    for (auto _ : state) {
        forward->click();
        QApplication::processEvents();
        state.PauseTiming();
        back->click();
        state.ResumeTiming();
    }
    state.counters["chosen"] = task.model().CheckedFormulas();
    forward->click();
    state.counters["links"] = task.findChild<TIDGrid *>("LinksIDGrid")->RowCount();
    quiet(state);
}
BENCHMARK(BM_TaskWizardLinksOfFiftyRows)->Unit(benchmark::kMillisecond)->UseRealTime();

// A task of ten formulas y_i=a_i*x_i+b linked through b, solved for b from
// y0 and calculated: the system is transposed and calculated each time.
void BM_TaskOfTenLinkedFormulas(benchmark::State &state) {
    if (!ready(state)) return;
    std::unique_ptr<TMainForm> form = startProgram();
    TaskModel task;
    task.FormCreate();
    for (size_t row = 0; row < task.formulas().size(); ++row) {
        const QString &description = task.formulas()[row].description;
        for (int i = 0; i < 10; ++i)
            if (description == QStringLiteral("Линейная зависимость номер %1").arg(i))
                task.toggleFormula(static_cast<int>(row));
    }
    task.forward();
    for (size_t row = 0; row < task.links().size(); ++row)
        if (task.links()[row].taskName.startsWith('b')) task.toggleLink(static_cast<int>(row));
    if (task.link() || task.CheckedFormulas() != 10) {
        state.SkipWithError("the ten formulas could not be linked");
        return;
    }
    task.forward();
    const auto rowOf = [](const std::vector<TaskValueRow> &rows, const QString &name) {
        for (size_t row = 0; row < rows.size(); ++row)
            if (rows[row].texts.name == name) return static_cast<int>(row);
        return -1;
    };
    task.toSources(rowOf(task.results(), QStringLiteral("y0")));
    task.toResult(rowOf(task.sources(), QStringLiteral("b")));
    for (size_t row = 0; row < task.sources().size(); ++row)
        task.setSourceValue(static_cast<int>(row), QString::number(row + 2));
    uint16_t code = 0;
    for (auto _ : state) code = task.calculate();
    if (code != 0) {
        state.SkipWithError("the task was not solved");
        return;
    }
    state.counters["results"] = static_cast<double>(task.results().size());
    quiet(state);
}
BENCHMARK(BM_TaskOfTenLinkedFormulas)->Unit(benchmark::kMillisecond)->UseRealTime();
// ---- the editors' lists on the handbook ----

template <class Widget>
Widget *child(const QWidget &parent, const char *name) {
    return parent.findChild<Widget *>(QString::fromLatin1(name));
}

// "&Использовать все величины" in a tie frame: every quantity of the base
// listed and sorted by name.
void BM_TieFrameAllQuantities(benchmark::State &state) {
    if (!ready(state)) return;
    std::unique_ptr<TMainForm> form = startProgram();
    TTieFrame frame;
    frame.load(nullptr);
    child<QCheckBox>(frame, "RatedCheckBox")->setChecked(true);
    double processor = 0;
    for (auto _ : state) {
        const double begin = threadSeconds();
        frame.AllQuantitiesButtonClick();
        processor += threadSeconds() - begin;
    }
    state.counters["cpu_ms"] = benchmark::Counter(processor * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["quantities"] = child<QComboBox>(frame, "QuantitiesIDComboBox")->count();
    quiet(state);
}
BENCHMARK(BM_TieFrameAllQuantities)->Unit(benchmark::kMillisecond)->UseRealTime();

// "Проверить размерности" on a formula of 60 KiB: a sum of 20 variables,
// each measured in one quantity, repeated; the result is described by the
// dimension the check deduces.
void BM_CheckDimensionsOfLargeFormula(benchmark::State &state) {
    if (!ready(state)) return;
    std::unique_ptr<TMainForm> form = startProgram();
    auto *quantity = static_cast<Quantity *>(
        FindUniqueObject(okQuantity, toBase(QStringLiteral("Величина 5")).constData(), nullptr, nullptr));
    const std::vector<Measure *> measures = quantity ? measuresOf(quantity) : std::vector<Measure *>();
    Tie *tie = measures.empty() ? nullptr : findTie(quantity, measures.front());
    if (!tie) {
        state.SkipWithError("no unit of the quantity in the base");
        return;
    }
    QByteArray text("y=x0");
    for (int i = 1; text.size() < 60 * 1024; ++i) text += "+x" + QByteArray::number(i % 20);
    engine::Result<engine::ExpressionHandle> parsed = engine::parse(text.toStdString());
    if (!parsed.ok()) {
        state.SkipWithError("the formula does not parse");
        return;
    }
    // A dimension no quantity has would ask for one; a benchmark never waits.
    NoEditors declining;
    setEditors(&declining);
    TVarsFrame frame;
    frame.build(parsed.value.get(), nullptr);
    for (Variable *record : frame.records())
        if (record->Mark[0] == 'x') record->Tie = tie;
    bool checked = true;
    double processor = 0;
    for (auto _ : state) {
        for (Variable *record : frame.records())
            if (record->Mark[0] == 'y') record->Tie = nullptr;
        const double begin = threadSeconds();
        checked = frame.DimensionsButtonClick() && checked;
        processor += threadSeconds() - begin;
        silentPlatform().shown.clear();
    }
    state.counters["cpu_ms"] = benchmark::Counter(processor * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["formula_bytes"] = text.size();
    state.counters["rows"] = static_cast<double>(frame.records().size());
    frame.clear();
    setEditors(nullptr);
    if (!checked) state.SkipWithError("the check found a fault");
    quiet(state);
}
BENCHMARK(BM_CheckDimensionsOfLargeFormula)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening the formula dialog on a formula of 20 variables, each described in
// the base: the text parsed, the list built and every description looked up
// by mark among the variables of the base.
void BM_OpenFormulaDialog(benchmark::State &state) {
    if (!ready(state)) return;
    std::unique_ptr<TMainForm> form = startProgram();
    QByteArray text("y=x0");
    for (int i = 1; i < 19; ++i) text += "+x" + QByteArray::number(i);
    auto *formula = static_cast<Formula *>(NewObject(okFormula));
    setFieldText(formula->Description, QStringLiteral("Сумма двадцати величин"));
    setFieldText(formula->Content, QString::fromLatin1(text));
    if (AddToBase(okFormula, formula) != 0xFF) {
        state.SkipWithError("the base refused the formula");
        return;
    }
    QList<QByteArray> marks = text.mid(2).split('+');
    marks << "y";
    for (const QByteArray &mark : marks) {
        auto *variable = static_cast<Variable *>(NewObject(okVariable));
        setFieldText(variable->Mark, QString::fromLatin1(mark));
        setFieldText(variable->Description, QStringLiteral("Слагаемое ") + QString::fromLatin1(mark));
        variable->Formula = formula;
        AddToBase(okVariable, variable);
    }
    int rows = 0;
    double processor = 0;
    for (auto _ : state) {
        const double begin = threadSeconds();
        TFormulaPropsForm dialog;
        dialog.Load(*formula);
        rows = dialog.varsFrame().list().count();
        processor += threadSeconds() - begin;
    }
    state.counters["cpu_ms"] = benchmark::Counter(processor * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["rows"] = rows;
    if (rows != 20) state.SkipWithError("the list is not the formula's 20 variables");
    quiet(state);
}
BENCHMARK(BM_OpenFormulaDialog)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tessarin::bench
