// The object base at the size of a large handbook: 60,000 objects of mixed
// kinds built through AddToBase, written, read back, looked up and removed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base.h"

namespace {

// A temporary directory whose six X's mkdtemp replaces with a unique suffix; the destructor
// removes it with every file the benchmark wrote there.
class Scratch {
  public:
    Scratch() {
        char pattern[] = "/tmp/bench-base-XXXXXX";
        dir_ = mkdtemp(pattern);
    }
    ~Scratch() { std::filesystem::remove_all(dir_); }
    // Only builds the path; the file is not created.
    std::string file(const char *name) const { return (dir_ / name).string(); }

  private:
    std::filesystem::path dir_;
};

// An empty base backed by a file of just the signature.
void open_empty(const std::string &name) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // BaseInit opens the file; the count of 5 is given because the literal holds a zero byte that
    // a length by terminator would stop at.
    std::ofstream(name, std::ios::binary).write("TDB\x01\x00", 5);
    BaseInit(name.c_str());
}

// snprintf stops at N - 1 characters and terminates, so a long result is cut to the field; prefix
// "м" with i = 12 gives "м 12".
template <class T, std::size_t N>
void name(char (&field)[N], const char *prefix, int i) {
    std::snprintf(field, N, "%s %d", prefix, i);
}

// The caller must pass the kind that matches T, since the result is cast without a check.
template <class T>
T *make(ObjectKind kind) {
    return static_cast<T *>(NewObject(kind));
}

// The mix of a large base: many formulas and variables, fewer of the rest.
struct Mix {
    // The defaults add up to 60,000: 3000 + 3000 + 15000 + 100 + 3000 + 6000 + 9000 + 2000 + 18000
    // + 900.
    int groups = 3000, complexes = 3000, formulas = 15000, dimensions = 100, quantities = 3000,
        measures = 6000, ties = 9000, constants = 2000, variables = 18000, pictures = 900;
};

// Kinds are built in the order their references need: each pointer field points only at records
// made in an earlier loop, or earlier in the same loop for group parents.
void build(const Mix &mix = {}) {
    std::vector<Group *> groups;
    std::vector<Picture *> pictures;
    std::vector<Complex *> complexes;
    std::vector<Formula *> formulas;
    std::vector<DimensionClass *> dimensions;
    std::vector<Quantity *> quantities;
    std::vector<Measure *> measures;
    std::vector<Tie *> ties;
    for (int i = 0; i < mix.pictures; ++i) {
        auto *p = make<Picture>(okPicture);
        // Fills 300 bytes from an offset that cycles over 200 multiples of 30, up to 5970, so Bits
        // must hold at least 6270 bytes.
        std::memset(p->Bits + (i % 200) * 30, 0xFF, 300);
        AddToBase(okPicture, p);
        pictures.push_back(p);
    }
    for (int i = 0; i < mix.groups; ++i) {
        auto *g = make<Group>(okGroup);
        name<Group>(g->Name, "Группа", i);
        // Groups form a tree of four children each: parent of group i is group (i - 1) / 4, so
        // groups 1 to 4 hang under group 0, 5 to 8 under group 1; group 0 is the root.
        g->Parent = i ? groups[(i - 1) / 4] : nullptr;
        AddToBase(okGroup, g);
        groups.push_back(g);
    }
    for (int i = 0; i < mix.complexes; ++i) {
        auto *c = make<Complex>(okComplex);
        name<Complex>(c->Name, "Система уравнений движения", i);
        c->Group = groups[i % groups.size()];
        c->Picture = pictures[i % pictures.size()];
        AddToBase(okComplex, c);
        complexes.push_back(c);
    }
    for (int i = 0; i < mix.formulas; ++i) {
        auto *f = make<Formula>(okFormula);
        name<Formula>(f->Description, "Скорость тела", i);
        std::snprintf(f->Content, sizeof f->Content, "v%d=s/t+a*sqr(t)/2", i);
        // Formulas with i divisible by 3 go into a complex and the rest into a group: 5,000 of the
        // default 15,000 into complexes.
        if (i % 3)
            f->Group = groups[i % groups.size()];
        else
            f->Complex = complexes[i % complexes.size()];
        AddToBase(okFormula, f);
        formulas.push_back(f);
    }
    for (int i = 0; i < mix.dimensions; ++i) {
        auto *d = make<DimensionClass>(okDimensionClass);
        // Both exponents range over -5..4, giving 100 distinct keys; i = 37 gives exponents 2 and
        // -2.
        d->Exponent[0] = static_cast<int8_t>(i % 10 - 5);
        d->Exponent[2] = static_cast<int8_t>(i / 10 - 5);
        AddToBase(okDimensionClass, d);
        dimensions.push_back(d);
    }
    for (int i = 0; i < mix.quantities; ++i) {
        auto *q = make<Quantity>(okQuantity);
        name<Quantity>(q->Name, "Величина", i);
        q->DimensionClass = dimensions[i % dimensions.size()];
        AddToBase(okQuantity, q);
        quantities.push_back(q);
    }
    for (int i = 0; i < mix.measures; ++i) {
        auto *m = make<Measure>(okMeasure);
        name<Measure>(m->Mark, "м", i);
        name<Measure>(m->Name, "метр", i);
        m->Coefficient = 1 + i / 1000.0L;
        m->DimensionClass = dimensions[i % dimensions.size()];
        AddToBase(okMeasure, m);
        measures.push_back(m);
    }
    for (int i = 0; i < mix.ties; ++i) {
        auto *t = make<Tie>(okTie);
        t->Quantity = quantities[i % quantities.size()];
        // A refused tie is disposed and left out of ties; with the default mix tie i has the same
        // quantity and measure as tie i - 6000, so that applies from i = 6000 on.
        t->Measure = measures[(i * 7) % measures.size()];
        if (AddToBase(okTie, t))
            ties.push_back(t);
        else
            DisposeObject(reinterpret_cast<void **>(&t));
    }
    for (int i = 0; i < mix.constants; ++i) {
        auto *c = make<Constant>(okConstant);
        name<Constant>(c->Mark, "k", i);
        name<Constant>(c->Name, "Постоянная", i);
        c->Value = i;
        c->Tie = ties[i % ties.size()];
        AddToBase(okConstant, c);
    }
    for (int i = 0; i < mix.variables; ++i) {
        auto *v = make<Variable>(okVariable);
        name<Variable>(v->Mark, "x", i);
        name<Variable>(v->Description, "переменная", i);
        // Variables get a formula but no complex, so their keys start with a null pointer;
        // variable i and i + 15000 share a formula with different marks.
        v->Formula = formulas[i % formulas.size()];
        v->Tie = ties[i % ties.size()];
        AddToBase(okVariable, v);
    }
}

// Group 1 is the group build made with i = 1; its name is looked up through the folded key.
void *first_group() {
    return FindUniqueObject(okGroup, "Группа 1", nullptr, nullptr);
}

void BM_BuildThroughAddToBase(benchmark::State &state) {
    Scratch scratch;
    for (auto _ : state) {
        state.PauseTiming();
        open_empty(scratch.file("build.tob"));
        state.ResumeTiming();
        build();
        state.PauseTiming();
        // BaseDone runs untimed here; BM_WriteWithBaseDone times it alone.
        BaseDone();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildThroughAddToBase)->Unit(benchmark::kMillisecond);

void BM_WriteWithBaseDone(benchmark::State &state) {
    Scratch scratch;
    for (auto _ : state) {
        state.PauseTiming();
        open_empty(scratch.file("write.tob"));
        build();
        state.ResumeTiming();
        BaseDone();
    }
}
BENCHMARK(BM_WriteWithBaseDone)->Unit(benchmark::kMillisecond);

void BM_ReadWithBaseInit(benchmark::State &state) {
    Scratch scratch;
    std::string file = scratch.file("read.tob");
    open_empty(file);
    build();
    BaseDone();
    for (auto _ : state) {
        // Only BaseInit is timed; the check and BaseDone run paused.
        BaseInit(file.c_str());
        state.PauseTiming();
        if (BaseLastResult() != 0) state.SkipWithError("the base was not read");
        BaseDone();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadWithBaseInit)->Unit(benchmark::kMillisecond);

// Lookups by key in bases of growing size: a constant cost per lookup.
void BM_FindUniqueObjectHit(benchmark::State &state) {
    Scratch scratch;
    open_empty(scratch.file("find.tob"));
    // Measures and variables both follow the argument, so the base grows around the looked-up
    // kind.
    int n = static_cast<int>(state.range(0));
    Mix mix;
    mix.measures = n;
    mix.variables = n;
    build(mix);
    std::vector<std::string> marks;
    for (int i = 0; i < n; ++i) marks.push_back("м " + std::to_string(i));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindUniqueObject(okMeasure, marks[i].c_str(), nullptr, nullptr));
        // Steps i to 7i + 1 modulo n, from 0 giving 1, 8, 57, so successive lookups are spread
        // over the list.
        i = (i * 7 + 1) % marks.size();
    }
    BaseDone();
}
BENCHMARK(BM_FindUniqueObjectHit)->Arg(1000)->Arg(10000)->Arg(60000);

// A miss reads every record of the kind once: linear in the kind's size.
void BM_FindUniqueObjectMiss(benchmark::State &state) {
    Scratch scratch;
    open_empty(scratch.file("miss.tob"));
    Mix mix;
    mix.measures = static_cast<int>(state.range(0));
    build(mix);
    for (auto _ : state) benchmark::DoNotOptimize(FindUniqueObject(okMeasure, "нет такой", nullptr, nullptr));
    BaseDone();
}
BENCHMARK(BM_FindUniqueObjectMiss)->Arg(1000)->Arg(10000)->Arg(60000);

// Misses of a variable within one formula, as the editors ask, among the
// 18,000 variables of the full base.
void BM_FindUniqueObjectVariableMiss(benchmark::State &state) {
    Scratch scratch;
    open_empty(scratch.file("miss.tob"));
    build();
    // Formula 1 went to groups[1 % 3000], the group first_group returns, with no complex, so its
    // key has that group and a null pointer.
    void *formula = FindUniqueObject(okFormula, "v1=s/t+a*sqr(t)/2", first_group(), nullptr);
    if (!formula) state.SkipWithError("no formula");
    // The null first pointer matches the built variables, which have no complex; no variable of
    // the formula has this mark.
    for (auto _ : state) benchmark::DoNotOptimize(FindUniqueObject(okVariable, "нет", nullptr, formula));
    BaseDone();
}
BENCHMARK(BM_FindUniqueObjectVariableMiss);

// Each lookup follows an edit in place of a record of the kind: a measure
// renamed back and forth, then a mark no record has, then its new mark.
void BM_FindUniqueObjectAfterEdit(benchmark::State &state) {
    Scratch scratch;
    open_empty(scratch.file("edit.tob"));
    Mix mix;
    mix.measures = static_cast<int>(state.range(0));
    build(mix);
    auto *measure = static_cast<Measure *>(FindUniqueObject(okMeasure, "м 5", nullptr, nullptr));
    bool renamed = false;
    for (auto _ : state) {
        renamed = !renamed;
        // The mark is changed directly in the record, so the next lookups meet a record filed
        // under a key it no longer has.
        std::strcpy(measure->Mark, renamed ? "мм 5" : "м 5");
        benchmark::DoNotOptimize(FindUniqueObject(okMeasure, "нет такой", nullptr, nullptr));
        // Finding the same record by its current mark requires it to have been re-filed under that
        // mark.
        if (FindUniqueObject(okMeasure, measure->Mark, nullptr, nullptr) != measure)
            state.SkipWithError("the renamed measure was not found");
    }
    BaseDone();
}
BENCHMARK(BM_FindUniqueObjectAfterEdit)->Arg(1000)->Arg(10000)->Arg(60000);

// Storing a new formula with 20 described variables in the full base, as
// the editors do: the formula's duplicate check and its adding, then for
// each variable the look-up of a stored description, the tie of its unit
// and the adding.  The formula goes again, untimed, so the base keeps its size.
void BM_StoreFormulaWithVariables(benchmark::State &state) {
    Scratch scratch;
    open_empty(scratch.file("store.tob"));
    build();
    auto *group = static_cast<Group *>(first_group());
    std::vector<Tie *> ties;
    ObjectList *list = static_cast<ObjectList *>(std::calloc(1, sizeof(ObjectList)));
    SelectAll(okTie, &list);
    // Takes ties 0, 7, up to 133, so at least 134 ties must be stored.
    for (int i = 0; i < 20; ++i) ties.push_back(static_cast<Tie *>(list->Items[i * 7]));
    std::free(list);
    int round = 0;
    for (auto _ : state) {
        // The round number makes the content new each time, e.g. "y0=x0+x1+...+x19".
        std::string content = "y" + std::to_string(round++) + "=";
        for (int i = 0; i < 20; ++i) content += (i ? "+x" : "x") + std::to_string(i);
        if (FindUniqueObject(okFormula, content.c_str(), group, nullptr)) state.SkipWithError("a duplicate");
        auto *formula = make<Formula>(okFormula);
        std::snprintf(formula->Content, sizeof formula->Content, "%s", content.c_str());
        std::strcpy(formula->Description, "Сумма двадцати слагаемых");
        formula->Group = group;
        AddToBase(okFormula, formula);
        for (int i = 0; i < 20; ++i) {
            std::string mark = "x" + std::to_string(i);
            if (FindUniqueObject(okVariable, mark.c_str(), nullptr, formula))
                state.SkipWithError("a duplicate");
            Tie *tie = ties[i];
            // A tie is found by its two pointers alone; the empty text is not part of its key.
            if (FindUniqueObject(okTie, "", tie->Quantity, tie->Measure) != tie)
                state.SkipWithError("no tie");
            auto *variable = make<Variable>(okVariable);
            std::snprintf(variable->Mark, sizeof variable->Mark, "%s", mark.c_str());
            std::strcpy(variable->Description, "слагаемое");
            variable->Formula = formula;
            variable->Tie = tie;
            if (!AddToBase(okVariable, variable)) state.SkipWithError("a variable was refused");
        }
        state.PauseTiming();
        void *object = formula;
        RemoveFromBase(okFormula, &object);
        DisposeObject(&object);
        state.ResumeTiming();
    }
    BaseDone();
}
BENCHMARK(BM_StoreFormulaWithVariables)->Unit(benchmark::kMicrosecond);

// A group holding 10,000 descendants in a base of 60,000 objects.
void BM_RemoveGroupWithDescendants(benchmark::State &state) {
    Scratch scratch;
    for (auto _ : state) {
        state.PauseTiming();
        open_empty(scratch.file("remove.tob"));
        build();
        auto *root = make<Group>(okGroup);
        std::strcpy(root->Name, "Удаляемая");
        AddToBase(okGroup, root);
        int descendants = 0;
        // Each round adds a subgroup, its formula and that formula's variable, so the loop ends
        // after 3,334 rounds with 10,002 descendants.
        for (int i = 0; descendants < 10000; ++i) {
            auto *g = make<Group>(okGroup);
            std::snprintf(g->Name, sizeof g->Name, "Подгруппа %d", i);
            g->Parent = root;
            AddToBase(okGroup, g);
            auto *f = make<Formula>(okFormula);
            std::snprintf(f->Content, sizeof f->Content, "y=%d*x", i);
            f->Group = g;
            AddToBase(okFormula, f);
            auto *v = make<Variable>(okVariable);
            std::strcpy(v->Mark, "y");
            v->Formula = f;
            AddToBase(okVariable, v);
            descendants += 3;
        }
        void *object = root;
        state.ResumeTiming();
        // Only the removal itself is timed.
        RemoveFromBase(okGroup, &object);
        state.PauseTiming();
        DisposeObject(&object);
        BaseDone();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RemoveGroupWithDescendants)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
