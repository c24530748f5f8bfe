/*
 * Fills and positions the enumeration combo boxes of a given kind, and runs the list edit that
 * creates or renames a value. SaisirEnumeration is the shared cell editor: it places
 * TableEnumerations on the row's record, takes the typed label, then creates or renames.
 * EditerCategoriesSociales plugs that editor into a generic dialog through callbacks bound to kind
 * 0, which talk to each other through the table's current record and StatutTable.
 */
#include "EcnEnumeration.h"

#include "EcnAffInfosEleveIdent.h"
#include "Interaction.h"
#include "KalEnumeration.h"
#include "Saisies.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLListeColonnes.h"

#include <QApplication>
#include <QComboBox>

void RemplirComboEnumeration(QComboBox* Combo, uint8_t Genre) {
  if (Combo == nullptr) return;
  // Signals stay blocked while the items change, so a refill is not taken for a choice by the
  // user.
  const QSignalBlocker bloque(Combo);
  Combo->clear();
  Combo->addItems(ElementsComboIdent({ComboEnumerations, Genre}));
}

void AfficherEnumerationCombo(uint32_t Enregistrement, QComboBox* Combo, uint8_t Genre) {
  if (Combo == nullptr) return;
  const QSignalBlocker bloque(Combo);
  Combo->setCurrentIndex(ItemComboIdent({ComboEnumerations, Genre}, Enregistrement));
}

void SaisirEnumeration(uint8_t Genre, TVekStringList* Liste, int32_t Colonne, int32_t Ligne, int32_t& Pas,
                       bool& Continuer) {
  const bool creation = Liste->OperationEnCours() == OperationCreation;
  QString texte;
  if (!creation) {
    // Grid rows count the fixed ones, ranks start at 1: with one fixed row, row 3 is rank 3; with
    // two, rank 2.
    AllerEnumeration(Genre, static_cast<uint32_t>(Ligne - Liste->FixedRows() + 1));
    if (StatutTable <= 0) {
      Continuer = false;
      return;
    }
    texte = TableEnumerations->Libelle.EnQString();
  }
  if (!SaisirChampCellule(Liste, 0, Colonne, Ligne, 35, true, true, texte)) {
    // An input error keeps the edit in place; any other exit without a value ends it.
    if (EtatSaisie & SaisieErreur)
      Pas = 0;
    else
      Continuer = false;
    return;
  }
  // Set before the label is checked, so a refused one ends the edit just as a stored one does.
  Continuer = false;
  Pas = 0;
  if (!AccepterNomSaisi(texte)) return;
  const bool enregistre = creation ? CreerEnumerationNommee(Genre, texte) : RenommerEnumerationCourante(texte);
  if (!enregistre) {
    QApplication::beep();
    AfficherMessage(true, Traduire("KalAffInfosEleveIdentDejaDandListe", QString::fromUtf8("Ce nom est déjà dans la liste.")),
                    QString(), GenreAlerte, Boutons({BoutonOK}));
  }
}

bool EditerCategoriesSociales() {
  DialogueIdent d;
  d.Titre = Traduire("EcnEnumerationSelection", QString::fromUtf8("Sélectionner ou éditer une catégorie socio-professionnelle"));
  d.Options = AvecCreation;
  d.Colonnes = {{QStringLiteral("1"), 200, Traduire("EcnEnumerationTitreLibelle", QStringLiteral("Libelle")),
                 Traduire("EcnEnumerationNouveau", QStringLiteral("Nouveau")), 35}};
  d.Table = TableEnumerations;
  d.NombreLignes = [] { return static_cast<int32_t>(NombreEnumerationsDuGenre(0)); };
  d.AllerLigne = [](int32_t l) {
    if (l < 1 || l > static_cast<int32_t>(NombreEnumerationsDuGenre(0))) return false;
    AllerEnumeration(0, static_cast<uint32_t>(l));
    return StatutTable > 0;
  };
  d.LigneDe = [](uint32_t e) {
    AllerAEnregistrement(TableEnumerations, e);
    // A record of another kind gives row 0, like a missing one.
    return StatutTable == StatutTrouve && TableEnumerations->Genre == 0 ? static_cast<int32_t>(RangEnumerationDansSonGenre()) : 0;
  };
  d.Cellule = [](int32_t) { return TableEnumerations->Libelle.EnQString(); };
  d.Editer = [](TVekStringList* L, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer) {
    SaisirEnumeration(0, L, ACol, ARow, Pas, Continuer);
  };
  return ExecuterDialogueIdent(d);
}
