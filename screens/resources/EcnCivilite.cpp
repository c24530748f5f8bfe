/*
 * Fills the civility and situation combo boxes, selects a record in them, and describes the two
 * select-or-edit dialogs. Each dialog is a DialogueIdent filled with callbacks that
 * ExecuterDialogueIdent works through. The callbacks share the tables' current record: a move to a
 * line or a record comes first, and the cell text is then read from wherever the table stands.
 */
#include "EcnCivilite.h"

#include "EcnAffInfosEleveIdent.h"
#include "Interaction.h"
#include "KalCivilite.h"
#include "KalSituation.h"
#include "Saisies.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLListeColonnes.h"

#include <QApplication>
#include <QComboBox>

namespace {

// Signals are blocked while the items are replaced, so that the combo's change handlers do not
// take the refill for a choice by the user.
void Remplir(QComboBox* Combo, ComboIdent Genre) {
  if (Combo == nullptr) return;
  const QSignalBlocker bloque(Combo);
  Combo->clear();
  Combo->addItems(ElementsComboIdent(Genre));
}

// Showing a record must not look like a user's choice either, hence the blocked signals. The combo
// has to be filled for the same Genre beforehand, since the record is turned into an item index.
void Afficher(QComboBox* Combo, ComboIdent Genre, uint32_t Enregistrement) {
  if (Combo == nullptr) return;
  const QSignalBlocker bloque(Combo);
  Combo->setCurrentIndex(ItemComboIdent(Genre, Enregistrement));
}

QString Nouveau() { return Traduire("KalAffInfosEleveRespNouveau", QStringLiteral("Nouveau")); }

}  // namespace

void RemplirComboCivilites(QComboBox* Combo) { Remplir(Combo, {ComboCivilites}); }
void AfficherCiviliteCombo(uint32_t Enregistrement, QComboBox* Combo) { Afficher(Combo, {ComboCivilites}, Enregistrement); }
void RemplirComboSituations(QComboBox* Combo) { Remplir(Combo, {ComboSituations}); }
void AfficherSituationCombo(uint32_t Enregistrement, QComboBox* Combo) { Afficher(Combo, {ComboSituations}, Enregistrement); }

bool EditerCivilites() {
  DialogueIdent d;
  d.Titre = Traduire("EcnCiviliteSelection", QString::fromUtf8("Sélectionner ou éditer une civilité"));
  d.Options = AvecCreation | AvecSuppression;
  d.Colonnes = {{QStringLiteral("1"), 200, Traduire("EcnCiviliteLibelle", QStringLiteral("Libelle")), Nouveau(), 20}};
  d.Table = TableCivilites;
  // The empty civility (first in label order) is not listed.
  d.NombreLignes = [] { return static_cast<int32_t>(NombreCivilites()) - 1; };
  // A line beyond the count is refused before the table is touched; the count is one short because
  // of the unlisted empty civility.
  d.AllerLigne = [](int32_t l) { return l <= static_cast<int32_t>(NombreCivilites()) - 1 && AllerLigneCivilite(l); };
  d.LigneDe = [](uint32_t e) {
    AllerAEnregistrement(TableCivilites, e);
    return StatutTable == StatutTrouve ? static_cast<int32_t>(PositionDansIndex(TableCivilites, 2)) - 1 : 0;
  };
  d.Cellule = [](int32_t) { return TableCivilites->Libelle.EnQString(); };
  d.Creer = [](const QStringList& t) { return CreerCiviliteNommee(t.value(0)); };
  d.Supprimer = [] { return SupprimerCiviliteChoisie(); };
  d.CleDoublon = QStringLiteral("EcnCiviliteDejaDandListe");
  // Only a creation is handled here. Continuer and Pas are set before the first return, so each
  // way out leaves them at false and 0.
  d.Editer = [](TVekStringList* L, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer) {
    Continuer = false;
    Pas = 0;
    if (L->OperationEnCours() != OperationCreation) return;
    QString texte;
    // The name is checked only after the entry was read; if either step fails, nothing is created
    // and no message is shown from here.
    if (!SaisirChampCellule(L, 0, ACol, ARow, 20, true, true, texte) || !AccepterNomSaisi(texte)) return;
    if (!CreerCiviliteNommee(texte)) {
      QApplication::beep();
      AfficherMessage(true, Traduire("EcnCiviliteDejaDandListe", QString::fromUtf8("Ce nom est déjà dans la liste.")),
                      QString(), GenreAlerte, Boutons({BoutonOK}));
    }
  };
  return ExecuterDialogueIdent(d);
}

// Unlike the civilities, situations offer no deletion, have no Editer callback, and list each
// record, so that a line number equals the position in index 2 with no shift.
bool EditerSituations() {
  DialogueIdent d;
  d.Titre = Traduire("KalAffInfosEleveRespSelectionSituation", QString::fromUtf8("Sélectionner ou éditer une situation"));
  d.Options = AvecCreation;
  d.Colonnes = {{QStringLiteral("1"), 50, Traduire("KalAffInfosEleveRespTitreCode", QStringLiteral("Code")), QString(), 4},
                {QStringLiteral("2"), 200, Traduire("KalAffInfosEleveRespTitreLibelle", QStringLiteral("Libelle")), Nouveau(),
                 40}};
  d.Table = TableSituations;
  d.NombreLignes = [] { return static_cast<int32_t>(NombreSituations()); };
  // Lines count from 1. The bounds are tested before the move, and StatutTable then tells whether
  // a record was really reached.
  d.AllerLigne = [](int32_t l) {
    if (TableSituations == nullptr || l < 1 || l > static_cast<int32_t>(NombreSituations())) return false;
    AllerAPosition(TableSituations, 2, static_cast<uint32_t>(l));
    return StatutTable > 0;
  };
  d.LigneDe = [](uint32_t e) {
    AllerAEnregistrement(TableSituations, e);
    return StatutTable == StatutTrouve ? static_cast<int32_t>(PositionDansIndex(TableSituations, 2)) : 0;
  };
  // Reads the current record, so AllerLigne must have succeeded for the line first. Column 1 is
  // the code and any other column the label.
  d.Cellule = [](int32_t c) { return c == 1 ? TableSituations->Code.EnQString() : TableSituations->Libelle.EnQString(); };
  d.Creer = [](const QStringList& t) { return CreerSituationNommee(t.value(0), t.value(1)); };
  d.CreationEnSuite = true;
  d.CleDoublon = QStringLiteral("KalAffInfosEleveRespDejaDandListe");
  return ExecuterDialogueIdent(d);
}
