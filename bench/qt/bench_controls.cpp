// The grid controls at the largest size a list can reach (65,535 rows, the
// capacity of a base query): sorting a special grid by a real and by a
// string column from random, sorted and reversed rows, filling an
// object-bound grid the way the main window does, and sorting it after.
// Every grid is shown, so the view's answer to each change is measured too.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>
#include <memory>
#include <random>
#include <vector>

#include "base.h"
#include "controls/idcontrols.h"
#include "controls/numbers.h"
#include "controls/specialgrid.h"
#include "platform/text.h"

namespace tessarin::bench {
namespace {

constexpr int kRows = 65535;
constexpr int kRealColumn = 0;
constexpr int kStringColumn = 1;
constexpr int kOrderColumn = 2;  // the row's place before any sort

// Random values for the cells, the same on every run.  Words are Russian,
// of two to five syllables, with capitals and "ё" among them, whose
// Windows-1251 byte order is not the alphabet's.
class RandomTexts {
  public:
    QString word() {
        static const char16_t *const syllables[] = {u"ка",  u"ро",  u"ми", u"ст", u"ель", u"ов", u"на",
                                                    u"при", u"тор", u"щи", u"ю",  u"ёж",  u"ья", u"Же",
                                                    u"Ба",  u"ЭЛ",  u"фу", u"зы", u"це",  u"ш"};
        std::uniform_int_distribution<int> length(2, 5);
        std::uniform_int_distribution<size_t> pick(0, std::size(syllables) - 1);
        QString word;
        for (int n = length(random_); n > 0; --n) word += QString::fromUtf16(syllables[pick(random_)]);
        return word;
    }
    long double real() { return std::uniform_real_distribution<double>(-1e6, 1e6)(random_); }

  private:
    std::mt19937 random_{20261211};
};

// Lets the view do what the last change asked of it (layout, repaint).
void settle() {
    QApplication::processEvents();
}

void show(QWidget &widget) {
    widget.resize(800, 600);
    widget.show();
    settle();
}

// A grid of random reals and words, with each row's original place kept so
// that the random order can be restored between runs.
std::unique_ptr<TSpecialGrid> randomGrid() {
    auto grid = std::make_unique<TSpecialGrid>();
    grid->Cols()[0].setCaption(QStringLiteral("Значение"));
    grid->Cols()[0].setKind(ckReal);
    grid->Cols().Add(QStringLiteral("Слово"), ckString);
    grid->Cols().Add(QStringLiteral("Номер"), ckInteger);
    grid->setRowCount(kRows);
    RandomTexts random;
    for (int row = 0; row < kRows; ++row) {
        grid->setCellText(kRealColumn, row, writeNumber(random.real()));
        grid->setCellText(kStringColumn, row, random.word());
        grid->setCellText(kOrderColumn, row, QString::number(row));
    }
    show(*grid);
    return grid;
}

void sortOnce(TSpecialGrid &grid, int column, bool ascending) {
    grid.Sort(column, ascending);
    settle();
    benchmark::DoNotOptimize(grid.CellText(column, 0));
}

void BM_SortRandomRows(benchmark::State &state, int column) {
    auto grid = randomGrid();
    for (auto _ : state) {
        state.PauseTiming();
        grid->Sort(kOrderColumn, true);
        settle();
        state.ResumeTiming();
        sortOnce(*grid, column, true);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_SortSortedRows(benchmark::State &state, int column) {
    auto grid = randomGrid();
    grid->Sort(column, true);
    for (auto _ : state) sortOnce(*grid, column, true);
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Each run asks for the opposite of the order the rows are in.
void BM_SortReversedRows(benchmark::State &state, int column) {
    auto grid = randomGrid();
    grid->Sort(column, true);
    bool ascending = false;
    for (auto _ : state) {
        sortOnce(*grid, column, ascending);
        ascending = !ascending;
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK_CAPTURE(BM_SortRandomRows, real, kRealColumn)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortRandomRows, string, kStringColumn)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortSortedRows, real, kRealColumn)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortSortedRows, string, kStringColumn)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortReversedRows, real, kRealColumn)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortReversedRows, string, kStringColumn)->Unit(benchmark::kMillisecond);

// Units as a base query delivers them, in no particular order of names.
std::vector<Measure> randomMeasures() {
    std::vector<Measure> measures(kRows);
    RandomTexts random;
    for (int i = 0; i < kRows; ++i) {
        toField(random.word(), measures[i].Name, sizeof measures[i].Name);
        toField(QStringLiteral("е%1").arg(i), measures[i].Mark, sizeof measures[i].Mark);
        measures[i].Coefficient = random.real();
    }
    return measures;
}

// The units grid of the main window: its OnSetID handler writes the row's
// three texts from the record.
std::unique_ptr<TIDGrid> unitsGrid() {
    auto grid = std::make_unique<TIDGrid>();
    grid->Cols()[0].setCaption(QStringLiteral("Название"));
    grid->Cols().Add(QStringLiteral("Обозначение"), ckString);
    grid->Cols().Add(QStringLiteral("Коэффициент"), ckReal);
    TIDGrid *self = grid.get();
    QObject::connect(self, &TIDGrid::OnSetID, self, [self](int row, void *sender) {
        const auto *measure = static_cast<const Measure *>(sender);
        self->setCellText(0, row, fromBase(measure->Name));
        self->setCellText(1, row, fromBase(measure->Mark));
        self->setCellText(2, row, writeNumber(measure->Coefficient));
    });
    show(*grid);
    return grid;
}

void fill(TIDGrid &grid, std::vector<Measure> &measures) {
    grid.setRowCount(0);
    grid.setRowCount(static_cast<int>(measures.size()));
    for (int row = 0; row < grid.RowCount(); ++row) grid.setID(row, &measures[row]);
    settle();
}

void BM_FillIDGrid(benchmark::State &state) {
    std::vector<Measure> measures = randomMeasures();
    auto grid = unitsGrid();
    for (auto _ : state) {
        fill(*grid, measures);
        benchmark::DoNotOptimize(grid->ID(kRows - 1));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FillIDGrid)->Unit(benchmark::kMillisecond);

// A header click on a freshly filled grid (each click turns the direction).
void BM_SortByColumnAfterFill(benchmark::State &state) {
    std::vector<Measure> measures = randomMeasures();
    auto grid = unitsGrid();
    for (auto _ : state) {
        state.PauseTiming();
        fill(*grid, measures);
        state.ResumeTiming();
        grid->SortByColumn(0);
        settle();
        benchmark::DoNotOptimize(grid->ID(0));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SortByColumnAfterFill)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessarin::bench
