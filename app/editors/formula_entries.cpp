#include "editors/formula_entries.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "editors/complex_props_form.h"
#include "editors/edit_loop.h"
#include "editors/formula_props_form.h"
#include "editors/records.h"
#include "main/base_lists.h"
#include "platform/text.h"

namespace tessarin {

namespace {

const QString kPictureTooDetailed = QStringLiteral(
    "Иллюстрация слишком сложна, чтобы сохранить её в базе\r\nУпростите рисунок или очистите иллюстрацию");

QString formulaRefusal(const Formula &formula, const QString &text) {
    // A formula of a complex is refused within its complex, not a group.
    return formula.Complex ? QStringLiteral("Формула \"%1\" уже есть в данном комплексе").arg(text)
                           : QStringLiteral("Формула \"%1\" уже есть в данной группе").arg(text);
}

QString complexRefusal(const QString &name) {
    return QStringLiteral("Комплекс \"%1\" уже есть в данной группе").arg(name);
}

QString complexFormulaRefusal(const QString &text) {
    return QStringLiteral("Формула \"%1\" уже есть в данном комплексе").arg(text);
}

template <size_t N>
void copyField(char (&target)[N], const char (&source)[N]) {
    std::memcpy(target, source, N);
}

// ---- the records the caller hands over ----

// The duplicate's variable copies pass to the dialog, which frees them; the
// caller's list keeps none of them.
std::vector<Owned<Variable>> takeVariables(ObjectList *list) {
    std::vector<Owned<Variable>> records;
    if (!list) return records;
    for (uint32_t i = 0; i < list->Count; ++i) records.emplace_back(static_cast<Variable *>(list->Items[i]));
    list->Count = 0;
    return records;
}

// The duplicate's formula copies are only read.
std::vector<const Formula *> readFormulas(const ObjectList *list) {
    std::vector<const Formula *> formulas;
    if (!list) return formulas;
    for (uint32_t i = 0; i < list->Count; ++i)
        formulas.push_back(static_cast<const Formula *>(list->Items[i]));
    return formulas;
}

// ---- pictures ----

// A stored copy of the dialog's illustration into `stored` (null for none).
// A picture too detailed for any record is refused, and nothing is stored.
bool storePictureCopy(const Picture *shown, Picture *&stored) {
    stored = nullptr;
    if (!shown) return true;
    Owned<Picture> copy = copyOf(*shown);
    if (!addToBase(okPicture, copy.get())) {
        refuse(kPictureTooDetailed);
        return false;
    }
    stored = copy.release();
    return true;
}

// The illustration `picture` gets `replacement`; the one it had was its own
// and goes (the base never counts a picture as used by another object).
void replacePicture(Picture *&picture, Picture *replacement) {
    Picture *previous = picture;
    picture = replacement;
    removeAndFree(okPicture, previous);
}

// The caller's own copy of a source's illustration, which a new formula or
// complex carries in.  It stays aside while the entry runs: the object is
// offered to the base without it, gets the entry's stored copy on success
// (the aside copy is then freed), and has it back after a cancel, when it is
// the caller's to free again.
class GivenPicture {
  public:
    GivenPicture(Picture *&field, bool given) : field_(field) {
        if (!given) return;
        given_ = field;
        field = nullptr;
    }
    void giveBack() {
        if (given_) field_ = given_;
        given_ = nullptr;
    }
    void release() {
        void *object = given_;
        DisposeObject(&object);
        given_ = nullptr;
    }

  private:
    Picture *&field_;
    Picture *given_ = nullptr;
};

// ---- variables ----

bool sameMark(const Variable &a, const Variable &b) {
    return strncmp(a.Mark, b.Mark, sizeof a.Mark) == 0;
}

void addVariable(const Variable &row, Formula *formula, Complex *complex) {
    Owned<Variable> variable = copyOf(row);
    variable->Formula = formula;
    variable->Complex = complex;
    // Two names that the mark's field cuts alike are stored once.
    if (addToBase(okVariable, variable.get())) (void)variable.release();
}

// Stores the descriptions of the list's rows for the formula or complex.  A
// new object keeps only the rows described by a text or a unit; a changed
// one keeps every row, overwrites what it had, and loses the descriptions
// of variables its text no longer has.  One query finds what is stored,
// so a new object costs no lookups at all.
void storeVariables(const std::vector<Variable *> &rows, Formula *formula, Complex *complex, bool change) {
    std::vector<const Variable *> kept;
    if (change) {
        const std::vector<void *> stored = formula ? selectChildren(okFormula, formula, okVariable)
                                                   : selectChildren(okComplex, complex, okVariable);
        for (void *object : stored) {
            auto *variable = static_cast<Variable *>(object);
            auto row = std::find_if(rows.begin(), rows.end(),
                                    [&](const Variable *r) { return sameMark(*r, *variable); });
            if (row == rows.end()) {
                removeAndFree(okVariable, variable);
                continue;
            }
            copyField(variable->Description, (*row)->Description);
            variable->Tie = (*row)->Tie;
            kept.push_back(*row);
        }
    }
    for (const Variable *row : rows) {
        const bool wanted = change ? std::find(kept.begin(), kept.end(), row) == kept.end()
                                   : row->Description[0] != '\0' || row->Tie != nullptr;
        if (wanted) addVariable(*row, formula, complex);
    }
}

// ---- a complex's formulas ----

// The storing of one complex across the attempts of its dialog.  A complex
// that the base accepted before one of its formulas was refused stays in the
// base while the dialog is shown again; the next OK changes it rather than
// offering it again, and a cancel takes it out, so that the base is as it
// was before the entry.  A changed complex whose formulas are refused keeps
// its previous name, formulas and illustration.
class ComplexStore {
  public:
    ComplexStore(Complex &complex, bool change)
        : complex_(complex), change_(change), before_(complex), given_(complex.Picture, !change) {}

    bool attempt(const TComplexPropsForm &form) {
        const ComplexProps &dialog = form.model();
        Picture *picture = nullptr;
        if (!storePictureCopy(form.picture(), picture)) return false;
        copyField(complex_.Name, dialog.workingCopy().Name);
        complex_.Group = dialog.workingCopy().Group;
        if (!acceptComplex()) {
            removeAndFree(okPicture, picture);
            refuse(complexRefusal(dialog.description()));
            return false;
        }
        if (std::optional<QString> refusal = replaceFormulas(dialog.rows())) {
            removeAndFree(okPicture, picture);
            if (change_) {
                copyField(complex_.Name, before_.Name);
                complex_.Group = before_.Group;
            }
            refuse(*refusal);
            return false;
        }
        replacePicture(complex_.Picture, picture);
        return true;
    }

    // After the user gave up.
    void cancel() {
        if (added_) {
            for (void *formula : selectChildren(okComplex, &complex_, okFormula))
                removeAndFree(okFormula, formula);
            void *object = &complex_;
            RemoveFromBase(okComplex, &object);
        }
        given_.giveBack();
    }
    // After the complex was stored.
    void finish() { given_.release(); }

  private:
    // A new complex is offered to the base once; after that, like a changed
    // one, it is held to its identity against the other complexes only.
    bool acceptComplex() {
        if (change_) return true;
        if (!added_) return added_ = addToBase(okComplex, &complex_);
        const QByteArray name(complex_.Name,
                              static_cast<qsizetype>(strnlen(complex_.Name, sizeof complex_.Name)));
        void *same = FindUniqueObject(okComplex, name.constData(), complex_.Group, nullptr);
        return !same || same == &complex_;
    }

    // The rows become the complex's formulas, in order.  They are filed under
    // a stand-in complex until the base has accepted every one of them, so a
    // refusal leaves the complex's formulas as they were.
    std::optional<QString> replaceFormulas(const std::vector<FormulaRow> &rows) {
        Owned<Complex> standIn = newRecord<Complex>();
        std::vector<Formula *> staged;
        for (const FormulaRow &row : rows) {
            Owned<Formula> formula = newRecord<Formula>();
            setFieldText(formula->Description, row.description);
            setFieldText(formula->Content, row.content);
            formula->Complex = standIn.get();
            if (!addToBase(okFormula, formula.get())) {
                for (Formula *added : staged) removeAndFree(okFormula, added);
                return complexFormulaRefusal(fieldText(formula->Content));
            }
            staged.push_back(formula.release());
        }
        if (change_ || added_)
            for (void *previous : selectChildren(okComplex, &complex_, okFormula))
                removeAndFree(okFormula, previous);
        for (Formula *formula : staged) formula->Complex = &complex_;
        // A query over the formulas makes the base file them under the
        // complex they now name.
        (void)selectChildren(okComplex, &complex_, okFormula);
        return std::nullopt;
    }

    Complex &complex_;
    const bool change_;
    const Complex before_;
    GivenPicture given_;
    bool added_ = false;
};

bool deleteFormula(Formula *&formula) {
    if (!confirmDelete(EditedKind::Formula, fieldText(formula->Description))) return false;
    replacePicture(formula->Picture, nullptr);
    removeAndFree(okFormula, formula);
    return true;
}

bool deleteComplex(Complex *&complex) {
    if (!confirmDelete(EditedKind::Complex, fieldText(complex->Name))) return false;
    replacePicture(complex->Picture, nullptr);
    removeAndFree(okComplex, complex);
    return true;
}

}  // namespace

bool editFormula(EditMode mode, Formula *&formula, ObjectList *variables) {
    if (!formula) return false;
    if (mode == EditMode::Delete) return deleteFormula(formula);
    const bool change = mode == EditMode::Change;
    TFormulaPropsForm form;
    form.setWindowTitle(editCaption(mode, EditedKind::Formula));
    form.Load(*formula);
    if (mode == EditMode::Duplicate) form.fillVariables(takeVariables(variables));

    GivenPicture given(formula->Picture, !change);
    const bool stored = runEditLoop(form, [&] {
        if (!form.readyToStore()) return false;
        Picture *picture = nullptr;
        if (!storePictureCopy(form.picture(), picture)) return false;
        const Formula &working = form.model().workingCopy();
        copyField(formula->Description, working.Description);
        copyField(formula->Content, working.Content);
        formula->Group = working.Group;
        formula->Complex = working.Complex;
        if (!change && !addToBase(okFormula, formula)) {
            removeAndFree(okPicture, picture);
            refuse(formulaRefusal(*formula, form.model().content()));
            return false;
        }
        replacePicture(formula->Picture, picture);
        return true;
    });
    if (!stored) {
        given.giveBack();
        return false;
    }
    given.release();
    storeVariables(form.varsFrame().records(), formula, nullptr, change);
    return true;
}

bool editComplex(EditMode mode, Complex *&complex, ObjectList *formulas, ObjectList *variables) {
    if (!complex) return false;
    if (mode == EditMode::Delete) return deleteComplex(complex);
    const bool change = mode == EditMode::Change;
    TComplexPropsForm form;
    form.setWindowTitle(editCaption(mode, EditedKind::Complex));
    form.Load(*complex);
    if (mode == EditMode::Duplicate) {
        form.LoadFormulas(readFormulas(formulas));
        form.fillVariables(takeVariables(variables));
    }

    ComplexStore store(*complex, change);
    const bool stored = runEditLoop(form, [&] { return form.readyToStore() && store.attempt(form); });
    if (!stored) {
        store.cancel();
        return false;
    }
    store.finish();
    // Variables are stored as for the mode the user chose, also when the
    // complex was stored on an earlier attempt and changed on this one.
    storeVariables(form.varsFrame().records(), nullptr, complex, change);
    return true;
}

}  // namespace tessarin
