/*
 * Shows one student's identity and current school year, lets those who may edit change them, and
 * runs the list dialogs that pick or edit the linked records. A refresh sets FEleve from the
 * current student, fills the controls from a copy of that record, and hides or disables what the
 * user may not change. An edit goes the other way: the student is made current again, a copy of
 * the record is changed and saved, and the resource list on screen is refreshed when it may show
 * the change. The dialogs hand back their choice in ElementChoisiIdent, with their table left on
 * that record. Remplissage counts nested fillings, during which the change handlers return at
 * once. The tables have one current record each, shared by the whole program, so code that moves
 * one either restores its position or positions it again before the next use.
 */
#include "EcnAffInfosEleveIdent.h"
#include "EtiquetteAjustee.h"

#include "AjustementTexte.h"
#include "VCLAlign.h"

#include "EcnInactivite.h"
#include "EcnEnumeration.h"
#include "EcnLstClasse.h"
#include "EcnLstEleve.h"
#include "EcnLstGroupe.h"
#include "EcnLstProfesseur.h"
#include "EcnLstSelection.h"
#include "EcnOnglets.h"
#include "EcnSelection.h"
#include "EcnVide.h"
#include "Interaction.h"
#include "KalClasse.h"
#include "KalEleve.h"
#include "KalEnumeration.h"
#include "KalEtablissement.h"
#include "KalDonneesProfesseur.h"
#include "KalGroupe.h"
#include "KalLieu.h"
#include "KalMEF.h"
#include "KalMatiere.h"
#include "KalPays.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationGroupeEleve.h"
#include "KalShell.h"
#include "KalTables.h"
#include "Saisies.h"
#include "Stockage.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLListeColonnes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Values 0 and 1 of ProfesseurCourant give the right to edit; from 2 upwards the page is for
// reading.
bool PeutEditer() { return ProfesseurCourant <= 1; }

// Signals are blocked because clear and addItems change the current index, which would otherwise
// reach ComboChange and write to the student. Qt makes the first item current when an empty combo
// is filled, so a selection must follow.
void RemplirCombo(QComboBox* Combo, ComboIdent Genre) {
  if (Combo == nullptr) return;
  const QSignalBlocker bloque(Combo);
  Combo->clear();
  Combo->addItems(ElementsComboIdent(Genre));
}

// Translates a record number into an item index through ItemComboIdent. Signals are blocked so
// that showing a stored value is not taken for a choice by the user.
void SelectionnerCombo(QComboBox* Combo, ComboIdent Genre, uint32_t Enregistrement) {
  if (Combo == nullptr) return;
  const QSignalBlocker bloque(Combo);
  Combo->setCurrentIndex(ItemComboIdent(Genre, Enregistrement));
}

// The data row of a grid row of a dialog's list (1 for the first data row).
int32_t LigneDonnee(const TVekStringList* L, int32_t Ligne) { return Ligne - L->FixedRows() + 1; }

// Reports a name already in the list. Cle is the translation key and differs by dialog, while the
// French default text stays the same.
void RefuserDoublon(const QString& Cle) {
  QApplication::beep();
  AfficherMessage(true, Traduire(Cle.toStdString(), QString::fromUtf8("Ce nom est déjà dans la liste.")), QString(),
                  GenreAlerte, Boutons({BoutonOK}));
}

}  // namespace

// ---- Combo fillers ----

void RemplirComboEtablissements(QComboBox* Combo) { RemplirCombo(Combo, {ComboEtablissements}); }
void SelectionnerComboEtablissement(uint32_t Enregistrement, QComboBox* Combo) {
  SelectionnerCombo(Combo, {ComboEtablissements}, Enregistrement);
}
void RemplirComboMEF(QComboBox* Combo) { RemplirCombo(Combo, {ComboMEF}); }
void SelectionnerComboMEF(uint32_t Enregistrement, QComboBox* Combo) { SelectionnerCombo(Combo, {ComboMEF}, Enregistrement); }
void RemplirComboLieux(QComboBox* Combo) { RemplirCombo(Combo, {ComboLieux}); }
void SelectionnerComboLieu(uint32_t Enregistrement, QComboBox* Combo) { SelectionnerCombo(Combo, {ComboLieux}, Enregistrement); }
void RemplirComboNationalites(QComboBox* Combo) { RemplirCombo(Combo, {ComboNationalites}); }
void SelectionnerComboNationalite(uint32_t Enregistrement, QComboBox* Combo) {
  SelectionnerCombo(Combo, {ComboNationalites}, Enregistrement);
}
void RemplirComboClasses(QComboBox* Combo) { RemplirCombo(Combo, {ComboClasses}); }
void SelectionnerComboClasse(uint32_t Enregistrement, QComboBox* Combo) {
  SelectionnerCombo(Combo, {ComboClasses}, Enregistrement);
}

// ---- The select-or-edit dialogs ----

bool ExecuterDialogueIdent(const DialogueIdent& d) {
  // Cleared first, so a choice left by an earlier dialog can't be taken for this one's if nothing
  // is selected.
  ElementChoisiIdent = 0;
  // The values typed so far of a creation that walks every column.
  auto saisies = std::make_shared<QStringList>();
  // The data row being painted.
  auto ligne = std::make_shared<int32_t>(0);
  // The callbacks hold d by reference, so they must not run once this function has returned. The
  // typed values and the row counter are shared pointers, because several callbacks work on the
  // same ones.
  const int32_t resultat = ExecuterListeSelection(QPoint(100, 100), d.Titre, QString(), [&d, saisies, ligne](TFicheListeSelection& Fiche) {
    TVekSortedStringList* liste = Fiche.ListeSelection;
    // Modification is added whatever the dialog asked for; a list without renaming refuses it
    // later, in the edition callback.
    liste->Liste()->SetVekOptions(static_cast<TVekOptions>(d.Options | AvecModification));
    TFicheListeSelection* fiche = &Fiche;
    // Rows again, the selection emptied and the chosen record selected again when it is listed.
    auto rafraichir = [fiche, &d] {
      // The count is asked for again because a creation or a deletion has changed it.
      fiche->NombreLignes = d.NombreLignes();
      fiche->FixerLignes();
      TVekSortedStringList* l = fiche->ListeSelection;
      l->ViderSelection();
      // The row is searched by record number, since a creation or a renaming can shift the rows.
      // Zero means that nothing is chosen or that the record is not listed.
      const int32_t r = ElementChoisiIdent > 0 ? d.LigneDe(static_cast<uint32_t>(ElementChoisiIdent)) : 0;
      if (r > 0) {
        l->SelectionnerLigne(static_cast<uint32_t>(r));
        l->MontrerSelection();
      }
      l->Liste()->InvaliderListe();
      fiche->ListeSelectionSurSelection();
    };
    const auto nombre = static_cast<int32_t>(d.Colonnes.size());
    // Columns are numbered from 1 for the callbacks, while the vector starts at 0, hence k - 1.
    for (int32_t k = 1; k <= nombre; ++k) {
      const ColonneDialogueIdent& c = d.Colonnes[static_cast<std::size_t>(k - 1)];
      // Takes its text from the record made current by the row callbacks below; the column and row
      // parameters are left unused.
      auto donnee = [&d, k](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
        EcrireCelluleListeSelection(L, R, d.Cellule(k));
      };
      // A column without a creation text gets an empty procedure, which the wrapper below has to
      // test before calling.
      TProcedureDessin creation = c.Creation.isEmpty() ? TProcedureDessin{} : DessinCreationListeSelection(c.Creation);
      // In a creation that walks the columns, the creation line shows its usual captions until a
      // first value is typed, then the values themselves. With three columns and only the first
      // one typed, columns 2 and 3 are painted blank.
      if (d.CreationEnSuite) {
        // The capture copies the former procedure before the assignment replaces it, so the
        // wrapper calls the original drawing and not itself.
        creation = [saisies, k, creation](TVekStringList* L, int32_t C, int32_t Lg, QRect& R, TListVekDrawState Etat) {
          if (saisies->isEmpty()) {
            if (creation) creation(L, C, Lg, R, Etat);
            return;
          }
          if (QPainter* p = L->Canvas()) {
            p->fillRect(R, Qt::white);
            p->setPen(Qt::black);
          }
          EcrireCelluleListeSelection(L, R, k <= saisies->size() ? (*saisies)[k - 1] : QString());
        };
      }
      // Handles the entry in one cell, for a creation or for a renaming. Setting Continuer to
      // false ends the entry; setting Pas to 0 keeps it on the same cell; leaving both as received
      // lets the list go on to the next column.
      auto edition = [&d, k, nombre, saisies, rafraichir](TVekStringList* L, int32_t ACol, int32_t ARow, int32_t& Pas,
                                                           bool& Continuer) {
        // A dialog with its own editor does the whole entry there, and the steps below are
        // skipped. The rows are read again once that editor says the entry is over.
        if (d.Editer) {
          d.Editer(L, ACol, ARow, Pas, Continuer);
          if (!Continuer) rafraichir();
          return;
        }
        const bool enCreation = L->OperationEnCours() == OperationCreation;
        const ColonneDialogueIdent& col = d.Colonnes[static_cast<std::size_t>(k - 1)];
        // A list without renaming opens no entry on its rows.
        if (!enCreation && !d.Renommer) {
          Continuer = false;
          Pas = 0;
          return;
        }
        QString texte;
        if (!enCreation) {
          // The row's record must be current before its text is read, and it stays current for
          // Renommer, which receives no record number. A row that can't be reached ends the entry.
          if (!d.AllerLigne(LigneDonnee(L, ARow))) {
            Continuer = false;
            Pas = 0;
            return;
          }
          texte = d.Cellule(k);
        }
        // A false return covers two cases, told apart by EtatSaisie: a wrong entry, which is asked
        // for again in the same cell, and an abandoned one.
        if (!SaisirChampCellule(L, 0, ACol, ARow, col.Longueur, true, true, texte)) {
          if (EtatSaisie & SaisieErreur) {
            Pas = 0;
          } else {
            // Escape in any field ends the creation without inserting anything.
            Continuer = false;
            // The values typed in earlier columns go too, or they would stay painted on the
            // creation line and slip into the next creation.
            saisies->clear();
            // The creation line is the last of the fixed rows, just above the data, so it has to
            // be repainted separately.
            L->InvalidateRow(L->FixedRows() - 1);
          }
          return;
        }
        // A refused name keeps the entry on the same cell, with nothing stored.
        if (!AccepterNomSaisi(texte)) {
          Pas = 0;
          return;
        }
        // Before the last column the text is only kept. With three columns, 1 and 2 are stored and
        // 3 falls through to the creation. The padding gives the text its own place even if the
        // entry starts further right: begun at column 2, column 1 is kept empty.
        if (enCreation && d.CreationEnSuite && k < nombre) {
          while (saisies->size() < k) saisies->append(QString());
          (*saisies)[k - 1] = texte;
          L->InvalidateRow(L->FixedRows() - 1);
          return;
        }
        Continuer = false;
        Pas = 0;
        if (enCreation) {
          // Works on a copy completed with empty texts, so that Creer gets one text per column.
          // For a list that doesn't walk its columns, the copy starts empty and receives the one
          // text just typed.
          QStringList textes = *saisies;
          while (textes.size() < nombre) textes.append(QString());
          textes[k - 1] = texte;
          // Emptied before the creation is tried, so the creation line shows its captions again
          // whether the record is accepted or refused.
          saisies->clear();
          // A false result from Creer is reported as a name already listed; the typed texts are
          // not kept.
          if (!d.Creer(textes)) RefuserDoublon(d.CleDoublon);
        } else if (!d.Renommer(k, texte) && d.MessageRenommage) {
          // A refused renaming is reported only where the dialog asks for it through
          // MessageRenommage. In both cases the refresh below paints the cell from the table
          // again.
          RefuserDoublon(d.CleDoublon);
        }
        rafraichir();
      };
      liste->AjouterColonne(c.Nom, c.Largeur, DessinTitreListeSelection(c.Titre), creation, donnee, edition, QString());
    }
    Fiche.NombreLignes = d.NombreLignes();
    Fiche.LigneInitiale = d.LigneInitiale;
    // Starts a walk over the rows at a given cell: the counter takes its data row and the record
    // becomes current. A cell above the data gives a number below 1 and is refused.
    Fiche.SurAccederAuPremierAppelant = [&d, ligne](TVekSortedStringList* L, TListCoord Cellule) {
      *ligne = LigneDonnee(L->Liste(), Cellule.Y);
      return *ligne >= 1 && d.AllerLigne(*ligne);
    };
    // Goes one row further than the last one reached. The counter is shared with the callback
    // above, which must therefore have run first.
    Fiche.SurAvancerAppelant = [&d, ligne](TVekSortedStringList*, TListCoord) { return d.AllerLigne(++*ligne); };
    // Painting moves the current record row by row; the positions of all the tables are pushed
    // before and popped after, so the rest of the program finds its records again.
    Fiche.SurSauverPointeursAppelant = [](TVekSortedStringList*) { EmpilerPositionsToutesTables(); };
    Fiche.SurRestaurerPointeursAppelant = [](TVekSortedStringList*) { DepilerPositionsToutesTables(); };
    // Keeps the record number of the selected row, and zero when the selection is empty. A row
    // number would lose its meaning as soon as the list changes.
    Fiche.SurSelectionAppelant = [&d](TVekSortedStringList* L) {
      ElementChoisiIdent = 0;
      if (L->NombreLignesSelectionnees() > 0 && d.AllerLigne(static_cast<int32_t>(L->LigneSelectionnee(1))))
        ElementChoisiIdent = static_cast<int32_t>(NumeroEnregistrement(d.Table));
    };
    Fiche.SurAccederInfoFantomeAppelant = [&d](TVekSortedStringList* L, int, int Ligne) {
      QString texte;
      // The text is asked for outside a walk over the rows, so this callback restores the
      // positions itself, when the guard goes out of scope.
      GardePosition garde(EmpilerPositionsToutesTables, DepilerPositionsToutesTables);
      if (d.AllerLigne(LigneDonnee(L->Liste(), Ligne))) texte = d.Cellule(1);
      return texte;
    };
    // Without a deletion function the callback is not installed at all.
    if (d.Supprimer) {
      Fiche.SurSuppressionAppelant = [&d, rafraichir](TVekSortedStringList* L) {
        // The selected row is made current first, because Supprimer acts on the current record and
        // takes no argument.
        if (L->NombreLignesSelectionnees() == 0 || !d.AllerLigne(static_cast<int32_t>(L->LigneSelectionnee(1)))) return;
        if (!d.Supprimer()) return;
        // Forgotten before the refresh, which would otherwise search for a record that no longer
        // exists.
        ElementChoisiIdent = 0;
        rafraichir();
      };
    }
  });
  // Result 1 alone counts as a choice, and only with a record behind it.
  if (resultat != 1 || ElementChoisiIdent <= 0) return false;
  // The table is put on the chosen record for the caller. The status is read just after, so a
  // record that can't be found gives false even though the dialog was validated.
  AllerAEnregistrement(d.Table, static_cast<uint32_t>(ElementChoisiIdent));
  return StatutTable == StatutTrouve;
}

namespace {

// Builds the usual dialog of a table by tying each operation to the table kind t. The kind is
// captured by value, so the description can be returned and copied freely; the caller may then
// change fields before running it.
DialogueIdent DialogueTable(GenreTableIdent t, const QString& Titre, std::vector<ColonneDialogueIdent> Colonnes, void* Table) {
  DialogueIdent d;
  d.Titre = Titre;
  // Classes can be created and renamed here but not deleted: the option is left out, and so is the
  // Supprimer function below.
  d.Options = t == TableIdentClasses ? AvecCreation : AvecCreation | AvecSuppression;
  d.Colonnes = std::move(Colonnes);
  d.Table = Table;
  d.NombreLignes = [t] { return NombreLignesIdent(t); };
  d.AllerLigne = [t](int32_t l) { return AllerLigneIdent(t, l); };
  d.LigneDe = [t](uint32_t e) { return LigneIdent(t, e); };
  d.Cellule = [t](int32_t c) { return TexteCelluleIdent(t, c); };
  d.Creer = [t](const QStringList& x) { return CreerEnregistrementIdent(t, x); };
  d.Renommer = [t](int32_t c, const QString& x) { return RenommerEnregistrementIdent(t, c, x); };
  if (t != TableIdentClasses) d.Supprimer = [t] { return SupprimerEnregistrementIdent(t); };
  d.CleDoublon = QStringLiteral("KalAffInfosEleveDejaDandListe");
  return d;
}

QString Nouveau() { return Traduire("KalAffInfosEleveNouveau", "Nouveau"); }

// Runs the dialog of one kind of enumeration: 2 for the regimes, 3 for the statuses, the same
// numbers that fill CBQualite and CBStatutEleve.
bool ChoisirEnumerationIdent(GenreTableIdent t, const char* Cle, const char* Titre) {
  DialogueIdent d = DialogueTable(t, Traduire(Cle, Titre),
                                  {{QStringLiteral("1"), 300, Traduire("EcnEnumerationTitreLibelle", "Libelle"),
                                    Traduire("EcnEnumerationNouveau", "Nouveau"), 35}},
                                  TableEnumerations);
  const uint8_t genre = t == TableIdentRegimes ? 2 : 3;
  // Takes the place of the common entry, so the Creer and Renommer functions set by DialogueTable
  // are not called from this dialog.
  d.Editer = [genre](TVekStringList* L, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer) {
    SaisirEnumeration(genre, L, ACol, ARow, Pas, Continuer);
  };
  return ExecuterDialogueIdent(d);
}

}  // namespace

// The last number of each column is the greatest length of its text: 6, 30 and 30 characters.
bool ChoisirEtablissement() {
  DialogueIdent d = DialogueTable(
      TableIdentEtablissements,
      Traduire("EcnAffInfosEleveIdentSelectionEtablissement", "Sélectionner ou éditer un établissement"),
      {{QStringLiteral("1"), 35, Traduire("KalAffInfosEleveTitreSigle", "Sig."), QString(), 6},
       {QStringLiteral("2"), 150, Traduire("KalAffInfosEleveTitreNom", "Nom"), Nouveau(), 30},
       {QStringLiteral("3"), 250, Traduire("KalAffInfosEleveTitreLieu", "Lieu"), QString(), 30}},
      TableEtablissements);
  // The three columns are typed before the record is created. Without this, validating the first
  // one would create an establishment with an empty name and place.
  d.CreationEnSuite = true;
  return ExecuterDialogueIdent(d);
}

// The empty fourth text leaves the creation line without a caption; creating is still allowed,
// since that depends on the options.
bool ChoisirLieu() {
  return ExecuterDialogueIdent(DialogueTable(TableIdentLieux, Traduire("EcnAffInfosEleveIdentSelectionLieu", "Sélectionner ou éditer un lieu"),
                                             {{QStringLiteral("1"), 200, Traduire("KalAffInfosEleveTitreNom", "Libellé"), QString(), 20}},
                                             TableLieux));
}

bool ChoisirNationalite() {
  return ExecuterDialogueIdent(
      DialogueTable(TableIdentNationalites,
                    Traduire("EcnAffInfosEleveIdentSelectionNationalite", "Sélectionner ou éditer une nationalité"),
                    {{QStringLiteral("1"), 200, Traduire("KalAffInfosEleveTitreNationalite", "Nationalité"), QString(), 20}},
                    TablePays));
}

bool ChoisirRegimeEleve() {
  return ChoisirEnumerationIdent(TableIdentRegimes, "EcnAffInfosEleveIdentSelectionRegimeEleve",
                                 "Sélectionner ou éditer le régime de l'élève");
}

bool ChoisirStatutEleve() {
  return ChoisirEnumerationIdent(TableIdentStatuts, "EcnAffInfosEleveIdentSelectionTransport",
                                 "Sélectionner ou éditer un statut d'élève");
}

bool ChoisirMEF() {
  return ExecuterDialogueIdent(DialogueTable(
      TableIdentMEF, Traduire("KalAffInfosEleveIdentSelectionMEF", "Sélectionner ou éditer une formation"),
      {{QStringLiteral("1"), 300, Traduire("KalAffInfosEleveIdent", "Libelle"), Nouveau(), 40}}, TableMEF));
}

// On return the class table is on the chosen class, but BoutonClick positions it again by number
// before moving the student.
bool ChoisirClasse() {
  return ExecuterDialogueIdent(DialogueTable(
      TableIdentClasses, Traduire("KalAffInfosEleveIdentSelectionClasse", "Sélectionner ou éditer une classe"),
      {{QStringLiteral("1"), 150, Traduire("KalAffInfosEleveIdent", "Nom"), Nouveau(), 16}}, TableClasses));
}

// ---- The page ----

namespace {

// The size given here is provisional, as PanelEleveIdentPreResize places the panel and repeats its
// width. The object name also serves to name the label above it.
TVekPanel* PanelBlanc(QWidget* Parent, const char* Nom, int Largeur) {
  auto* p = new TVekPanel(Parent);
  p->setObjectName(QString::fromLatin1(Nom));
  p->SetColor(clWhite);
  p->SetBevelOuter(bvLowered);
  p->SetAlignment(taLeftJustify);
  p->resize(Largeur, 21);
  return p;
}

QComboBox* Combo(QWidget* Parent, const char* Nom, int Largeur) {
  auto* c = new QComboBox(Parent);
  c->setObjectName(QString::fromLatin1(Nom));
  c->resize(Largeur, 21);
  return c;
}

QToolButton* Bouton(QWidget* Parent, const char* Nom) {
  auto* b = new QToolButton(Parent);
  b->setObjectName(QString::fromLatin1(Nom));
  b->setText(QStringLiteral("..."));
  return b;
}

// Sized to its text here, because the page's layout then only moves the labels and never resizes
// them.
QLabel* Libelle(QWidget* Parent, const QString& Texte_) {
  auto* l = new QLabel(Texte_, Parent);
  l->adjustSize();
  return l;
}

// Turns the screen class, 1 to 4, into an index from 0 to 3 for the tables below. Values outside
// are brought back to the nearest end: 0 gives 0, 3 gives 2 and 7 gives 3.
std::size_t ClasseLargeur() { return static_cast<std::size_t>(std::clamp(ClasseLargeurEcran, 1, 4) - 1); }
std::size_t ClasseHauteur() { return static_cast<std::size_t>(std::clamp(ClasseHauteurEcran, 1, 4) - 1); }

// Column widths by width class, in pixels. In class 2 the three option columns take 72 + 54 + 80 =
// 206.
constexpr std::array<int, 4> LargeursOption1 = {62, 72, 72, 80};
constexpr std::array<int, 4> LargeursOption2 = {46, 54, 54, 60};
constexpr std::array<int, 4> LargeursOption3 = {60, 80, 90, 100};
constexpr std::array<int, 4> LargeursGroupes = {120, 160, 180, 200};
// Row heights follow the height class, unlike the widths above. The page layout also uses them to
// reserve the height of the lists.
constexpr std::array<int, 4> HauteursLigne = {16, 17, 18, 19};

void DessinerTitreListe(TVekStringList* L, QRect& R, const QString& Texte_) {
  QPainter* p = L->Canvas();
  if (p == nullptr) return;
  QFont f = p->font();
  f.setBold(true);
  p->setFont(f);
  if (!L->isEnabled()) {
    // Embossed while the list is disabled.
    p->setPen(Qt::white);
    // A white copy one pixel lower and to the right goes first, so that the gray text written by
    // the last call covers it and leaves only a light edge.
    EcrireTexteAligne(*p, R.translated(1, 1), Qt::AlignCenter | Qt::TextSingleLine, Texte_);
    p->setPen(Qt::gray);
  } else {
    p->setPen(Qt::black);
  }
  EcrireTexteAligne(*p, R, Qt::AlignCenter | Qt::TextSingleLine, Texte_);
}

// Keeps 3 pixels free on the left and 2 on the right of the cell; writes nothing when the list has
// no canvas.
void EcrireTexte(TVekStringList* L, const QRect& R, const QString& Texte_) {
  if (QPainter* p = L->Canvas()) EcrireTexteAligne(*p, R.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Texte_);
}

}  // namespace

// Creates the controls, then their labels, the two lists and the combo contents, and connects the
// handlers last. No student is read here: the page stays empty until RafraichirInfosEleveIdent.
TFicheAffichageInfosEleveIdent::TFicheAffichageInfosEleveIdent(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheAffichageInfosEleveIdent"));
  // Counted as a filling until the last line, so a handler reached during construction does
  // nothing.
  Remplissage = 1;
  PanelInfosEleveIdent = new TVekPanel(this);
  PanelInfosEleveIdent->setObjectName(QStringLiteral("PanelInfosEleveIdent"));
  PanelInfosEleveIdent->SetColor(clSilver);
  PanelInfosEleveIdent->SetBevelOuter(bvNone);
  PanelTitreEleveIdent = new QLabel(PanelInfosEleveIdent);
  PanelTitreEleveIdent->setObjectName(QStringLiteral("PanelTitreEleveIdent"));
  PanelTitreEleveIdent->setAlignment(Qt::AlignCenter);
  QFont gras = PanelTitreEleveIdent->font();
  gras.setBold(true);
  PanelTitreEleveIdent->setFont(gras);
  // A long name is made smaller, then cut in its middle, rather than clipped through its letters.
  SuivreEtiquette(PanelTitreEleveIdent, CoupeNom);
  PanelEleveIdent = new QWidget(PanelInfosEleveIdent);
  PanelEleveIdent->setObjectName(QStringLiteral("PanelEleveIdent"));
  // Hidden until AfficherInfosEleveIdent has docked, laid out and filled it.
  PanelInfosEleveIdent->hide();

  LabelIdentite = Libelle(PanelEleveIdent, Traduire("EcnAffInfosEleveIdentIdentite", "Identité"));
  VekPanelIdentite = new TVekPanel(PanelEleveIdent);
  VekPanelIdentite->setObjectName(QStringLiteral("VekPanelIdentite"));
  VekPanelIdentite->SetColor(clSilver);
  LabelAnneeEnCours = Libelle(PanelEleveIdent, Traduire("EcnAffInfosEleveIdentAnneeEnCours", "Année en cours"));
  VekPanelAnneeEnCours = new TVekPanel(PanelEleveIdent);
  VekPanelAnneeEnCours->setObjectName(QStringLiteral("VekPanelAnneeEnCours"));
  VekPanelAnneeEnCours->SetColor(clSilver);

  // The order of creation matters for the keyboard, since Qt chains the Tab key in the order in
  // which the widgets are built.
  QWidget* id = VekPanelIdentite;
  VekPanelNom = PanelBlanc(id, "VekPanelNom", 225);
  VekPanelPrenoms = PanelBlanc(id, "VekPanelPrenoms", 221);
  VekPanelDateNaissance = PanelBlanc(id, "VekPanelDateNaissance", 111);
  CBLieuNaissance = Combo(id, "CBLieuNaissance", 154);
  BtnLieuNaissance = Bouton(id, "BtnLieuNaissance");
  CBNationalite = Combo(id, "CBNationalite", 137);
  BtnNationalite = Bouton(id, "BtnNationalite");
  // The two radio buttons have a parent of their own because Qt makes such buttons exclusive among
  // siblings.
  VekPanelSexe = new QWidget(id);
  VekPanelSexe->setObjectName(QStringLiteral("VekPanelSexe"));
  RBMasculin = new QRadioButton(Traduire("EcnAffInfosEleveIdentMasculin", "Masculin"), VekPanelSexe);
  RBMasculin->setObjectName(QStringLiteral("RBMasculin"));
  RBFeminin = new QRadioButton(Traduire("EcnAffInfosEleveIdentFeminin", "Féminin"), VekPanelSexe);
  RBFeminin->setObjectName(QStringLiteral("RBFeminin"));
  CBEleveMajeur = new QCheckBox(Traduire("EcnAffInfosEleveIdentMajeur", "Elève majeur"), id);
  CBEleveMajeur->setObjectName(QStringLiteral("CBEleveMajeur"));
  VekPanelNumeroNational = PanelBlanc(id, "VekPanelNumeroNational", 150);
  VekPanelDateDEntree = PanelBlanc(id, "VekPanelDateDEntree", 111);
  CBDernierEtablissement = Combo(id, "CBDernierEtablissement", 318);
  BtnDernierEtablissement = Bouton(id, "BtnDernierEtablissement");

  QWidget* ac = VekPanelAnneeEnCours;
  CBFormationAC = Combo(ac, "CBFormationAC", 150);
  BtnFormationAC = Bouton(ac, "BtnFormationAC");
  ListeOptions = new TVekStringList(ac);
  ListeOptions->setObjectName(QStringLiteral("ListeOptions"));
  CBClasseAC = Combo(ac, "CBClasseAC", 150);
  BtnClasseAC = Bouton(ac, "BtnClasseAC");
  CBEleveRedoublant = new QCheckBox(Traduire("EcnAffInfosEleveIdentRedoublant", "Redoublant"), ac);
  CBEleveRedoublant->setObjectName(QStringLiteral("CBEleveRedoublant"));
  ListeGroupes = new TVekStringList(ac);
  ListeGroupes->setObjectName(QStringLiteral("ListeGroupes"));
  Separateur = new QFrame(ac);
  Separateur->setFrameShape(QFrame::HLine);
  Separateur->setFrameShadow(QFrame::Sunken);
  CBQualite = Combo(ac, "CBQualite", 230);
  BtnQualite = Bouton(ac, "BtnQualite");
  CBStatutEleve = Combo(ac, "CBStatutEleve", 201);
  BtnStatutEleve = Bouton(ac, "BtnStatutEleve");

  // Labels over their controls; the teacher-hidden ones are noted.
  struct Etiquette {
    QWidget* Controle;
    const char* Cle;
    const char* Texte;
    bool Enseignant;
  };
  const Etiquette etiquettes[] = {
      {VekPanelNom, "EcnAffInfosEleveIdentNom", "Nom", false},
      {VekPanelPrenoms, "EcnAffInfosEleveIdentPrenoms", "Prénoms", false},
      {VekPanelDateNaissance, "EcnAffInfosEleveIdentDateNaissance", "Date de naissance", false},
      {CBLieuNaissance, "EcnAffInfosEleveIdentLieuNaissance", "Lieu de naissance", true},
      {CBNationalite, "EcnAffInfosEleveIdentNationalite", "Nationalité", true},
      {VekPanelSexe, "EcnAffInfosEleveIdentSexe", "Sexe", false},
      {VekPanelNumeroNational, "EcnAffInfosEleveIdentNumeroNational", "Numéro National", false},
      {VekPanelDateDEntree, "EcnAffInfosEleveIdentDateEntree", "Date d'entrée", false},
      {CBDernierEtablissement, "EcnAffInfosEleveIdentDernierEtablissement", "Dernier établissement fréquenté", false},
      {CBFormationAC, "EcnAffInfosEleveIdentFormation", "Formation", false},
      {ListeOptions, "EcnAffInfosEleveIdentOptions", "Options", false},
      {CBClasseAC, "EcnAffInfosEleveIdentClasse", "Classe", false},
      {ListeGroupes, "EcnAffInfosEleveIdentGroupes", "Groupes", false},
      {CBQualite, "EcnAffInfosEleveIdentQualite", "Qualité", true},
      {CBStatutEleve, "EcnAffInfosEleveIdentStatut", "Statut", true},
  };
  // Each label is a sibling of its control, so the two share the same coordinates, and it takes
  // its name from the control, such as LabelVekPanelNom.
  for (const Etiquette& e : etiquettes) {
    QLabel* l = Libelle(e.Controle->parentWidget(), Traduire(e.Cle, e.Texte));
    l->setObjectName(QStringLiteral("Label") + e.Controle->objectName());
    // The control remembers its label in a property; the layout reads it to move both together
    // without a separate table.
    e.Controle->setProperty("etiquette", QVariant::fromValue(static_cast<QObject*>(l)));
    // Noted for the refresh, which hides these labels along with their controls; otherwise they
    // would stay alone over empty places.
    if (e.Enseignant) FLabelsEnseignant << l;
  }

  // Options: "Option" + rank, subject code and name; groups: their names.
  const std::size_t cl = ClasseLargeur();
  ListeOptions->SetFixedCols(1);
  ListeOptions->AjouterColonne(
      QStringLiteral("1"), LargeursOption1[cl], {}, {},
      [](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState) {
        // The rank is counted from the first data row: with one fixed row, grid row 3 gives 3 - 1
        // + 1 = 3.
        DessinerTitreListe(L, R, Traduire("EcnAffInfosEleveIdentOption", "Option") + QString::number(ARow - L->FixedRows() + 1));
      },
      {}, QString());
  // Makes the drawing procedure for column 2, the code, or column 3, the name. Nothing is copied
  // from the record beforehand: each cell asks for the student's option at its rank, so repainting
  // the list is enough after a change.
  auto celluleOption = [this](int Colonne) {
    return [this, Colonne](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState) {
      if (FEleve == 0 || TableMatieres == nullptr) return;
      const uint32_t m = MatiereOptionEleve(FEleve, static_cast<uint32_t>(ARow - L->FixedRows() + 1));
      // Zero means no option at this rank, and the cell stays blank.
      if (m == 0) return;
      // Painting can happen at any moment, so the current subject must be the same afterwards.
      GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
      AllerAEnregistrement(TableMatieres, m);
      if (StatutTable == StatutTrouve)
        EcrireTexte(L, R, Colonne == 2 ? TableMatieres->Code.EnQString() : TableMatieres->Libelle.EnQString());
    };
  };
  // Stays empty for those who may not edit, which leaves the cells without an editor.
  TProcedureEdition editionOption;
  // A double click on an option's cell opens the subjects, for those who may edit.
  if (PeutEditer()) ListeOptions->SetVekOptions(AvecModification);
  if (PeutEditer())
    editionOption = [this](TVekStringList* L, int32_t, int32_t ARow, int32_t& Pas, bool& Continuer) {
      // The choice is made in a dialog; the entry is then ended at once, so that no text field
      // opens in the cell.
      ModifierOptionEleve(ARow - L->FixedRows() + 1);
      Continuer = false;
      Pas = 0;
    };
  ListeOptions->AjouterColonne(
      QStringLiteral("2"), LargeursOption2[cl],
      [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
        DessinerTitreListe(L, R, Traduire("EcnAffInfosEleveIdentCodeMatiere", "Code"));
      },
      {}, celluleOption(2), editionOption, QString());
  ListeOptions->AjouterColonne(
      QStringLiteral("3"), LargeursOption3[cl],
      [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
        DessinerTitreListe(L, R, Traduire("EcnAffInfosEleveIdentLibelleMatiere", "Libellé"));
      },
      {}, celluleOption(3), editionOption, QString());
  // The title row alone, until a student has been read.
  ListeOptions->SetRowCount(1);
  ListeGroupes->SetFixedCols(0);
  ListeGroupes->AjouterColonne(
      QStringLiteral("1"), LargeursGroupes[cl],
      [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
        DessinerTitreListe(L, R, Traduire("EcnAffInfosEleveIdentNomGroupe", "Nom"));
      },
      {},
      [this](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState) {
        // The conversion to an unsigned type also rejects rows above the data: -1 becomes a huge
        // number and fails the size test below.
        const auto k = static_cast<std::size_t>(ARow - L->FixedRows());
        if (k >= FGroupes.size() || TableGroupes == nullptr) return;
        GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
        AllerAEnregistrement(TableGroupes, FGroupes[k]);
        if (StatutTable == StatutTrouve) EcrireTexte(L, R, TableGroupes->Nom.EnQString());
      },
      {}, QString());
  ListeGroupes->SetVekOptions(SansSelection);
  ListeGroupes->SetRowCount(1);
  for (TVekStringList* l : {ListeOptions, ListeGroupes}) {
    QFont f = l->font();
    // The letters depend on PetitesPolices and on the width class: in the widest class the size is
    // 9 points with it and 7 without.
    f.setPointSize(PetitesPolices ? std::array<int, 4>{8, 8, 8, 9}[cl] : std::array<int, 4>{6, 7, 7, 7}[cl]);
    l->setFont(f);
    l->SetDefaultRowHeight(HauteursLigne[ClasseHauteur()]);
  }

  RemplirCombos();

  // The five white panels have no editor of their own; their double clicks come through
  // eventFilter, which opens one over them.
  for (TVekPanel* p : {VekPanelNom, VekPanelPrenoms, VekPanelDateNaissance, VekPanelNumeroNational, VekPanelDateDEntree})
    p->installEventFilter(this);
  // This signal is also sent when the program changes the index, which is why the fillings block
  // signals or raise Remplissage.
  for (QComboBox* c : {CBLieuNaissance, CBNationalite, CBDernierEtablissement, CBFormationAC, CBClasseAC, CBQualite, CBStatutEleve})
    connect(c, &QComboBox::currentIndexChanged, this, [this, c] { ComboChange(c); });
  for (QToolButton* b : {BtnLieuNaissance, BtnNationalite, BtnDernierEtablissement, BtnFormationAC, BtnClasseAC, BtnQualite,
                         BtnStatutEleve})
    connect(b, &QToolButton::clicked, this, [this, b] { BoutonClick(b); });
  // The clicked signal comes from the user and not from setChecked, so filling the page does not
  // save the sex again.
  connect(RBMasculin, &QRadioButton::clicked, this, [this] { SexeClick(0); });
  connect(RBFeminin, &QRadioButton::clicked, this, [this] { SexeClick(1); });
  // Read-only: a click puts the computed value back.
  connect(CBEleveMajeur, &QCheckBox::clicked, this, [this] { RemplirInfosEleveIdent(); });
  connect(CBEleveRedoublant, &QCheckBox::clicked, this, [this] { RedoublantClick(); });
  Remplissage = 0;
}

TFicheAffichageInfosEleveIdent::~TFicheAffichageInfosEleveIdent() {
  // The global pointer is cleared only if it still points to this form; by then it may already
  // hold a newer one.
  if (FicheAffichageInfosEleveIdent == this) FicheAffichageInfosEleveIdent = nullptr;
}

// Fills the seven lists without choosing the student's values; RemplirInfosEleveIdent does that.
// Enumeration kind 2 goes with the Regime field and kind 3 with Statut.
void TFicheAffichageInfosEleveIdent::RemplirCombos() {
  ++Remplissage;
  RemplirComboLieux(CBLieuNaissance);
  RemplirComboNationalites(CBNationalite);
  RemplirComboEtablissements(CBDernierEtablissement);
  RemplirComboClasses(CBClasseAC);
  RemplirComboMEF(CBFormationAC);
  RemplirCombo(CBQualite, {ComboEnumerations, 2});
  RemplirCombo(CBStatutEleve, {ComboEnumerations, 3});
  --Remplissage;
}

bool TFicheAffichageInfosEleveIdent::eventFilter(QObject* o, QEvent* e) {
  // A single click on any of the white panels ends a running entry as left.
  if (e->type() == QEvent::MouseButtonPress && (ChampSimpleEnCours || DateEnCours)) {
    AnnulerSaisieEnCours();
    // The click is swallowed: it serves to end the entry and has no other effect on the panel.
    return true;
  }
  if (e->type() == QEvent::MouseButtonDblClick && PeutEditer()) {
    // The casts below hold because the filter is installed on TVekPanel objects only. The two date
    // panels get the date editor, the other three the text one.
    if (o == VekPanelDateNaissance || o == VekPanelDateDEntree)
      EditerDate(static_cast<TVekPanel*>(o));
    else
      EditerTexte(static_cast<TVekPanel*>(o));
    return true;
  }
  return QWidget::eventFilter(o, e);
}

// Chooses between a call to select, in red, and the student's name, in black. NomPrenomsEleve
// takes no argument, so the student table must be on the student shown, as it is when the refresh
// calls this.
void TFicheAffichageInfosEleveIdent::AfficherTitre() {
  QString t;
  bool rouge = true;
  const bool classesOuGroupes = ListeRessourceCourante == 3 || ListeRessourceCourante == 4;
  // A missing class or group comes before a missing student, since the student is looked for
  // within it.
  if (classesOuGroupes && DescripteursListesRessources[ListeRessourceCourante].Selection.Nombre == 0) {
    t = Traduire("EcnAffInfosEleveIdentSelectionnez", "Sélectionnez") + u' ' +
        (ListeRessourceCourante == 3 ? Traduire("EcnAffInfosEleveIdentUneClasse", "une classe")
                                     : Traduire("EcnAffInfosEleveIdentUnGroupe", "un groupe"));
  } else if (FEleve != 0) {
    rouge = false;
    t = Traduire("EcnAffInfosEleveIdent", "Identité et scolarité de") + u' ' + NomPrenomsEleve();
  } else {
    t = Traduire("EcnAffInfosEleveIdentSelectionnezEleve", "Sélectionnez un élève");
  }
  PanelTitreEleveIdent->setStyleSheet(rouge ? QStringLiteral("color: red;") : QStringLiteral("color: black;"));
  PanelTitreEleveIdent->setText(t);
  // The fit depends on the text, so it is worked out again after each change of title.
  AjusterEtiquette(PanelTitreEleveIdent);
}

// Finds the student to show and sets the page to the user's rights, then fills it. Does nothing
// unless the page is displayed, so Affichee must be set before the first call.
void TFicheAffichageInfosEleveIdent::RafraichirInfosEleveIdent() {
  if (!Affichee || TableEleves == nullptr) return;
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  const bool classesOuGroupes = ListeRessourceCourante == 3 || ListeRessourceCourante == 4;
  const bool sansRessource = classesOuGroupes && DescripteursListesRessources[ListeRessourceCourante].Selection.Nombre == 0;
  // Zero stands for no student. PositionnerEleveLigne is not even tried when the class or group is
  // missing, so a student from an earlier choice does not stay on screen.
  FEleve = !sansRessource && PositionnerEleveLigne(1) ? NumeroEnregistrement(TableEleves) : 0;
  AfficherTitre();
  // Disabling the parent greys the whole page when there is no student, whatever state its
  // controls are given below.
  PanelEleveIdent->setEnabled(FEleve != 0);
  const bool editer = PeutEditer();
  for (QWidget* w : std::initializer_list<QWidget*>{
           VekPanelNom, VekPanelPrenoms, VekPanelDateNaissance, CBLieuNaissance, BtnLieuNaissance, CBNationalite,
           BtnNationalite, VekPanelSexe, CBEleveMajeur, VekPanelNumeroNational, VekPanelDateDEntree, CBDernierEtablissement,
           BtnDernierEtablissement, CBFormationAC, BtnFormationAC, ListeOptions, CBClasseAC, BtnClasseAC, CBEleveRedoublant,
           ListeGroupes, CBQualite, BtnQualite, CBStatutEleve, BtnStatutEleve})
    w->setEnabled(editer);
  // These are hidden and not merely disabled for those who may not edit; their labels follow just
  // after.
  for (QWidget* w : std::initializer_list<QWidget*>{CBLieuNaissance, BtnLieuNaissance, CBNationalite, BtnNationalite,
                                                    Separateur, CBQualite, BtnQualite, CBStatutEleve, BtnStatutEleve})
    w->setVisible(editer);
  for (QLabel* l : FLabelsEnseignant) l->setVisible(editer);
  RemplirInfosEleveIdent();
}

// Empties the controls first and fills them only if the record could be read, so nothing of the
// previous student remains after a failure. It can be called again at will to bring the display
// back to what is stored.
void TFicheAffichageInfosEleveIdent::RemplirInfosEleveIdent() {
  ++Remplissage;
  for (TVekPanel* p : {VekPanelNom, VekPanelPrenoms, VekPanelDateNaissance, VekPanelNumeroNational, VekPanelDateDEntree})
    p->SetCaption(QString());
  for (QComboBox* c : {CBLieuNaissance, CBNationalite, CBDernierEtablissement, CBFormationAC, CBClasseAC, CBQualite, CBStatutEleve}) {
    const QSignalBlocker b(c);
    c->setCurrentIndex(-1);
  }
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{RBMasculin, RBFeminin, CBEleveMajeur, CBEleveRedoublant}) {
    const QSignalBlocker s(b);
    // Qt does not let the checked button of an exclusive group be unchecked, so the exclusion is
    // lifted while both are cleared and put back on the radio buttons afterwards.
    b->setAutoExclusive(false);
    b->setChecked(false);
  }
  RBMasculin->setAutoExclusive(true);
  RBFeminin->setAutoExclusive(true);
  FGroupes.clear();
  TypeEleve e{};
  bool lu = false;
  if (FEleve != 0 && TableEleves != nullptr) {
    GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
    AllerAEnregistrement(TableEleves, FEleve);
    if (StatutTable == StatutTrouve) {
      // A copy is taken, so the rest of the filling does not depend on the table's position, which
      // the guard restores at the end of the block.
      e = *TableEleves;
      lu = true;
      if (TableGroupes != nullptr) {
        GardePosition gardeGroupes(EmpilerPositionGroupes, DepilerPositionGroupes);
        std::vector<std::pair<QString, uint32_t>> groupes;
        // The walk receives no student number, so it has to run while the table is still on this
        // student. The callback captures nothing and gets the vector through its untyped pointer,
        // which must be cast back to exactly the same type.
        ParcourirGroupesVusDeLEleve(
            [](void* Donnees) {
              static_cast<std::vector<std::pair<QString, uint32_t>>*>(Donnees)->emplace_back(
                  TableGroupes->Nom.EnQString(), NumeroEnregistrement(TableGroupes));
              return false;
            },
            &groupes);
        // Sorted by name without regard to case; afterwards only the record numbers are kept, and
        // the list reads each name again when it paints.
        std::sort(groupes.begin(), groupes.end(),
                  [](const auto& a, const auto& b) { return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0; });
        for (const auto& g : groupes) FGroupes.push_back(g.second);
      }
    }
  }
  if (lu) {
    // Dates are counted in days, with the time as a fraction that floor removes. Zero or less
    // means no date and gives an empty text.
    auto date = [](TypeDate d) { return d > 0 ? JoursVersDate(std::floor(d)).toString(QStringLiteral("dd/MM/yyyy")) : QString(); };
    VekPanelNom->SetCaption(e.Nom.EnQString());
    VekPanelPrenoms->SetCaption(e.Prenoms.EnQString());
    VekPanelDateNaissance->SetCaption(date(e.DateNaissance));
    VekPanelNumeroNational->SetCaption(e.NumeroNational.EnQString());
    VekPanelDateDEntree->SetCaption(date(e.DateEntree));
    SelectionnerComboLieu(e.LieuNaissance, CBLieuNaissance);
    SelectionnerComboNationalite(e.Nationalite, CBNationalite);
    SelectionnerComboEtablissement(e.DernierEtablissement, CBDernierEtablissement);
    // Element 1 of Annees feeds the panel of the current year: formation, class, regime and
    // repeating.
    SelectionnerComboMEF(e.Annees[1].MEF, CBFormationAC);
    SelectionnerComboClasse(e.Annees[1].Classe, CBClasseAC);
    SelectionnerCombo(CBQualite, {ComboEnumerations, 2}, e.Annees[1].Regime);
    SelectionnerCombo(CBStatutEleve, {ComboEnumerations, 3}, e.Statut);
    // Value 1 of Sexe checks the feminine button; any other value, zero included, checks the
    // masculine one.
    const QSignalBlocker b1(RBMasculin), b2(RBFeminin), b3(CBEleveMajeur), b4(CBEleveRedoublant);
    (e.Sexe == 1 ? RBFeminin : RBMasculin)->setChecked(true);
    // 18 years of 365.25 days make 6574.5, hence the limit of 6575 days, which must be exceeded.
    // Without a date of birth the box stays unchecked.
    CBEleveMajeur->setChecked(e.DateNaissance > 0 && Maintenant() - e.DateNaissance > 6575);
    CBEleveRedoublant->setChecked(e.Annees[1].Redoublant != 0);
  }
  // Six option rows for a student who was read, used or not, so that an empty rank can be
  // double-clicked; otherwise the title row alone.
  ListeOptions->SetRowCount(ListeOptions->FixedRows() + (lu ? 6 : 0));
  ListeOptions->InvaliderListe();
  ListeGroupes->SetRowCount(ListeGroupes->FixedRows() + static_cast<int32_t>(FGroupes.size()));
  ListeGroupes->InvaliderListe();
  --Remplissage;
}

// The leading :: calls the free function below; without it the name would find this method again.
bool TFicheAffichageInfosEleveIdent::EnregistrerEleveIdent(const TypeEleve& r) { return ::EnregistrerEleveIdent(FEleve, r); }

// Writes the record, then refreshes the resource list of the current tab. Returns false, with a
// message and no refresh, when ModifierEleve refuses.
bool EnregistrerEleveIdent(uint32_t Eleve, const TypeEleve& r) {
  if (!ModifierEleve(Eleve, r)) {
    QApplication::beep();
    AfficherMessage(true, Traduire("EcnAffInfosEleveIdentEleveExisteDeja", "Cet élève existe déjà !"), QString(), GenreAlerte,
                    Boutons({BoutonOK}));
    return false;
  }
  // Only the list of the tab in use is refreshed: 2 teachers, 3 classes, 4 groups, 5 students.
  // Other values have nothing to refresh.
  switch (ListeRessourceCourante) {
    case 2:
      RafraichirListeProfesseursAffichee();
      break;
    case 3:
      if (FicheListeClasses != nullptr) FicheListeClasses->Rafraichir();
      break;
    case 4:
      RafraichirListeGroupes();
      break;
    case 5:
      RafraichirListeEleves();
      break;
    default:
      break;
  }
  return true;
}

// Opens a text entry over one of the three text panels and saves the result. The student is looked
// up again instead of relying on FEleve, since the current student may have changed since the last
// refresh.
void TFicheAffichageInfosEleveIdent::EditerTexte(TVekPanel* Panel) {
  if (Remplissage != 0 || !PeutEditer() || !PositionnerEleveLigne(1)) return;
  FEleve = NumeroEnregistrement(TableEleves);
  // The entry works on a copy, so leaving it halfway changes nothing in the table.
  TypeEleve r = *TableEleves;
  QString texte;
  // The greatest length depends on the field: 20 characters for the name, 25 for the first names,
  // 11 for the national number.
  uint16_t longueur;
  if (Panel == VekPanelNom) {
    texte = r.Nom.EnQString();
    longueur = 20;
  } else if (Panel == VekPanelPrenoms) {
    texte = r.Prenoms.EnQString();
    longueur = 25;
  } else {
    texte = r.NumeroNational.EnQString();
    longueur = 11;
  }
  if (!SaisirChampZone(Panel, 0, Panel->rect(), longueur, true, false, false, texte)) return;
  // The national number is not put through the check on names. A refused name ends the edit
  // without saving.
  if (Panel != VekPanelNumeroNational && !AccepterNomSaisi(texte, QString(), Panel == VekPanelNom)) return;
  if (Panel == VekPanelNom)
    r.Nom.Affecter(texte);
  else if (Panel == VekPanelPrenoms)
    r.Prenoms.Affecter(texte);
  else
    r.NumeroNational.Affecter(texte);
  EnregistrerEleveIdent(r);
  // Read again even if the save was refused, so the panel shows what the table really holds.
  RafraichirInfosEleveIdent();
}

// Follows the same path as EditerTexte for the two dates: position, copy, entry, save, display.
void TFicheAffichageInfosEleveIdent::EditerDate(TVekPanel* Panel) {
  if (Remplissage != 0 || !PeutEditer() || !PositionnerEleveLigne(1)) return;
  FEleve = NumeroEnregistrement(TableEleves);
  TypeEleve r = *TableEleves;
  const bool naissance = Panel == VekPanelDateNaissance;
  TypeDate date = naissance ? r.DateNaissance : r.DateEntree;
  // The editor starts on now; the record keeps no date unless one is validated.
  if (date <= 0) date = Maintenant();
  if (!SaisirDateZone(Panel, Panel->rect(), true, 0, 0, !naissance, date)) return;
  (naissance ? r.DateNaissance : r.DateEntree) = date;
  EnregistrerEleveIdent(r);
  RafraichirInfosEleveIdent();
}

// Saves 1 for the feminine button and 0 for the masculine one. There is no test of rights here,
// because the refresh disables the buttons for those who may not edit.
void TFicheAffichageInfosEleveIdent::SexeClick(int Tag) {
  if (Remplissage != 0 || !PositionnerEleveLigne(1)) return;
  FEleve = NumeroEnregistrement(TableEleves);
  TypeEleve r = *TableEleves;
  r.Sexe = Tag == 1 ? 1 : 0;
  EnregistrerEleveIdent(r);
}

void TFicheAffichageInfosEleveIdent::RedoublantClick() {
  if (Remplissage != 0 || !PositionnerEleveLigne(1)) return;
  FEleve = NumeroEnregistrement(TableEleves);
  TypeEleve r = *TableEleves;
  // Qt changes the box before sending clicked, so its state is already the new value.
  r.Annees[1].Redoublant = CBEleveRedoublant->isChecked() ? 1 : 0;
  EnregistrerEleveIdent(r);
}

namespace {

QString MessageNotes() {
  return Traduire("EcnAffInfosEleveIdentChangementClasseImpossible",
               "Cet élève ne peut changer de classe car il a déjà des notes.");
}

void AfficherMessageNotes() { AfficherMessage(true, MessageNotes(), QString(), GenreAlerte, Boutons({BoutonOK})); }

}  // namespace

// Saves the choice made in one of the seven combos. The class has its own path, the three identity
// fields are written without refreshing the resource list, and the other three go through
// EnregistrerEleveIdent.
void TFicheAffichageInfosEleveIdent::ComboChange(QComboBox* Combo) {
  if (Remplissage != 0 || !PositionnerEleveLigne(1)) return;
  FEleve = NumeroEnregistrement(TableEleves);
  TypeEleve r = *TableEleves;
  const int item = Combo->currentIndex();
  if (Combo == CBClasseAC) {
    if (EleveANotes()) {
      // The refused class is replaced by the stored one; the count is raised so that this
      // correction is not handled as a new choice.
      ++Remplissage;
      SelectionnerComboClasse(r.Annees[1].Classe, CBClasseAC);
      --Remplissage;
      // Shown once the change is over; the action clears itself first, or every idle pass,
      // the message box's own among them, would show it again.
      FixerActionDifferee([](QObject*) {
        EffacerActionDifferee();
        AfficherMessageNotes();
      });
      return;
    }
    // Zero means that the item leads to no record, and the student then stays in the present
    // class.
    const uint32_t classe = EnregistrementItemComboIdent({ComboClasses}, item);
    if (classe == 0 || TableClasses == nullptr) return;
    // MettreEleveDansClasseCourante takes no argument: it needs the class table on the new class
    // and the student table on the student, which was positioned at the top.
    AllerAEnregistrement(TableClasses, classe);
    MettreEleveDansClasseCourante();
    // The student is read again after the move, because the copy r dates from before it; saving r
    // would bring back the former values.
    AllerAEnregistrement(TableEleves, FEleve);
    EnregistrerEleveIdent(*TableEleves);
    // The whole page is filled again, since the class is not the only thing shown that may have
    // changed with it.
    RafraichirInfosEleveIdent();
    return;
  }
  if (Combo == CBLieuNaissance || Combo == CBNationalite || Combo == CBDernierEtablissement) {
    const GenreComboIdent g =
        Combo == CBLieuNaissance ? ComboLieux : Combo == CBNationalite ? ComboNationalites : ComboEtablissements;
    // The item is turned back into a record number, the form in which the student keeps these
    // links.
    const uint32_t n = EnregistrementItemComboIdent({g}, item);
    (Combo == CBLieuNaissance ? r.LieuNaissance : Combo == CBNationalite ? r.Nationalite : r.DernierEtablissement) = n;
    // The resource list shows none of these: it is not refreshed.
    ModifierEleve(FEleve, r);
    return;
  }
  if (Combo == CBFormationAC)
    r.Annees[1].MEF = EnregistrementItemComboIdent({ComboMEF}, item);
  else if (Combo == CBQualite)
    r.Annees[1].Regime = EnregistrementItemComboIdent({ComboEnumerations, 2}, item);
  else
    r.Statut = EnregistrementItemComboIdent({ComboEnumerations, 3}, item);
  EnregistrerEleveIdent(r);
}

// Fills one combo again from its table and selects what the student's record now holds. Run after
// a dialog, so that items created, renamed or deleted there appear in the combo too.
void TFicheAffichageInfosEleveIdent::ReplacerCombo(QComboBox* c) {
  ++Remplissage;
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  // Starts with zeros, so a student that can't be read leads to a selection of record 0 and not to
  // leftover values.
  TypeEleve e{};
  if (FEleve != 0) {
    AllerAEnregistrement(TableEleves, FEleve);
    if (StatutTable == StatutTrouve) e = *TableEleves;
  }
  if (c == CBLieuNaissance) {
    RemplirComboLieux(c);
    if (FEleve != 0) SelectionnerComboLieu(e.LieuNaissance, c);
  } else if (c == CBNationalite) {
    RemplirComboNationalites(c);
    if (FEleve != 0) SelectionnerComboNationalite(e.Nationalite, c);
  } else if (c == CBDernierEtablissement) {
    RemplirComboEtablissements(c);
    if (FEleve != 0) SelectionnerComboEtablissement(e.DernierEtablissement, c);
  } else if (c == CBFormationAC) {
    RemplirComboMEF(c);
    if (FEleve != 0) SelectionnerComboMEF(e.Annees[1].MEF, c);
  } else if (c == CBClasseAC) {
    RemplirComboClasses(c);
    if (FEleve != 0) SelectionnerComboClasse(e.Annees[1].Classe, c);
  } else if (c == CBQualite) {
    RemplirCombo(c, {ComboEnumerations, 2});
    if (FEleve != 0) SelectionnerCombo(c, {ComboEnumerations, 2}, e.Annees[1].Regime);
  } else {
    RemplirCombo(c, {ComboEnumerations, 3});
    if (FEleve != 0) SelectionnerCombo(c, {ComboEnumerations, 3}, e.Statut);
  }
  --Remplissage;
}

// Opens the dialog that belongs to the button, stores the choice in the student and fills the
// combo again. The last step also follows a cancelled dialog, because its edits to the list
// remain.
void TFicheAffichageInfosEleveIdent::BoutonClick(QToolButton* b) {
  if (!PositionnerEleveLigne(1)) return;
  FEleve = NumeroEnregistrement(TableEleves);
  // Tested before the dialog opens, so nobody picks a class that would then be refused.
  if (b == BtnClasseAC && EleveANotes()) {
    AfficherMessageNotes();
    return;
  }
  bool ok;
  QComboBox* combo;
  if (b == BtnLieuNaissance) {
    ok = ChoisirLieu();
    combo = CBLieuNaissance;
  } else if (b == BtnNationalite) {
    ok = ChoisirNationalite();
    combo = CBNationalite;
  } else if (b == BtnDernierEtablissement) {
    ok = ChoisirEtablissement();
    combo = CBDernierEtablissement;
  } else if (b == BtnFormationAC) {
    ok = ChoisirMEF();
    combo = CBFormationAC;
  } else if (b == BtnClasseAC) {
    ok = ChoisirClasse();
    combo = CBClasseAC;
  } else if (b == BtnQualite) {
    ok = ChoisirRegimeEleve();
    combo = CBQualite;
  } else {
    ok = ChoisirStatutEleve();
    combo = CBStatutEleve;
  }
  // The dialog may have moved the tables, so the student is made current again. The status tested
  // next is that of this move, not of the dialog.
  AllerAEnregistrement(TableEleves, FEleve);
  if (ok && StatutTable == StatutTrouve) {
    TypeEleve r = *TableEleves;
    // Read before anything else is called, since another dialog would overwrite it.
    const auto choisi = static_cast<uint32_t>(ElementChoisiIdent);
    if (combo == CBLieuNaissance || combo == CBNationalite || combo == CBDernierEtablissement) {
      (combo == CBLieuNaissance ? r.LieuNaissance : combo == CBNationalite ? r.Nationalite : r.DernierEtablissement) = choisi;
      ModifierEleve(FEleve, r);
    } else if (combo == CBQualite || combo == CBStatutEleve) {
      (combo == CBQualite ? r.Annees[1].Regime : r.Statut) = choisi;
      EnregistrerEleveIdent(r);
    } else if (combo == CBFormationAC) {
      // The formation is changed by number and not through r. The student is read again before
      // saving, so that the saved record includes what ChangerMEFEleve wrote.
      ChangerMEFEleve(FEleve, choisi);
      AllerAEnregistrement(TableEleves, FEleve);
      EnregistrerEleveIdent(*TableEleves);
    } else {
      // Both tables must be in place before the student is moved: the class on the choice, the
      // student on FEleve. The second reading of the student picks up the result of the move.
      AllerAEnregistrement(TableClasses, choisi);
      AllerAEnregistrement(TableEleves, FEleve);
      MettreEleveDansClasseCourante();
      AllerAEnregistrement(TableEleves, FEleve);
      EnregistrerEleveIdent(*TableEleves);
    }
  }
  // The dialog may have created, renamed or deleted records: the combo is filled again.
  ReplacerCombo(combo);
  // The formation is read again after a class dialog, so its combo shows the record as the change
  // of class left it.
  if (combo == CBClasseAC) ReplacerCombo(CBFormationAC);
}

// Lets the user choose a subject for the option at Rang, which counts from 1. The choice is kept
// only if a subject was selected and OptionEleveLibre accepts it at that rank; otherwise the
// option stays as it was.
void TFicheAffichageInfosEleveIdent::ModifierOptionEleve(int32_t Rang) {
  if (!PeutEditer() || !PositionnerEleveLigne(1)) return;
  FEleve = NumeroEnregistrement(TableEleves);
  if (ChoisirMatiereSelection(ListeOptions, true) && FicheSelection != nullptr) {
    const int32_t m = FicheSelection->NumeroSelectionne();
    if (m > 0 && OptionEleveLibre(FEleve, static_cast<uint32_t>(Rang), static_cast<uint32_t>(m)))
      ModifierOptionEleveRang(FEleve, static_cast<uint32_t>(Rang), static_cast<uint32_t>(m));
  }
  // Repainted in every case: the cells look up their subject as they are drawn, so no other
  // refresh is needed.
  ListeOptions->InvaliderListe();
}

// Places all the controls by hand for the present size. It first finds heights for fields and
// labels that fit, then lays out the identity panel and the current year below it. Many positions
// come from controls already placed, so the order of the calls matters.
void TFicheAffichageInfosEleveIdent::PanelEleveIdentPreResize() {
  const int hauteur = PanelEleveIdent->height();
  const int largeur = PanelEleveIdent->width();
  const int ligne = HauteursLigne[ClasseHauteur()];
  // A label's line is never lower than its letters, or they would run under the field below.
  const int lettres = LabelIdentite->fontMetrics().height();
  // Both heights start one step too high because the loop lowers them before its first test.
  int hc = 22, hl = std::max(14, lettres + 1);
  // Shrinks until the page fits or both minimums are reached. With letters 13 high, rows of 17 and
  // a page of 400, fields of 21 need 143 + 147 + 68 + 54 = 412, fields of 20 need 405, and fields
  // of 19 need 398, which fits. Below the minimums the page is simply taller than its room.
  do {
    hc = std::max(16, hc - 1);
    hl = std::max(lettres, hl - 1);
  } while (11 * hl + 7 * hc + 4 * ligne + 54 >= hauteur && !(hc == 16 && hl == lettres));
  HauteurChamp = hc;
  HauteurLabel = hl;
  // Here y is the top of the label, and the control comes hl lower. A control without a label
  // keeps the same offset.
  auto placer = [hc, hl](QWidget* w, int x, int y, int l) {
    if (auto* e = qobject_cast<QLabel*>(w->property("etiquette").value<QObject*>())) e->move(x, y);
    w->setGeometry(x, y + hl, l, hc);
  };
  // A square button one pixel to the right of its combo; the combo must be placed first, as its
  // geometry is read here.
  auto bouton = [hc](QToolButton* b, QWidget* w) { b->setGeometry(w->x() + w->width() + 1, w->y(), hc, hc); };
  LabelIdentite->move(11, 0);
  // Room for four bands of label and field. The last one ends at 4 * (hl + hc) + 8, which leaves 4
  // pixels at the bottom.
  VekPanelIdentite->setGeometry(8, hl + 2, std::max(0, largeur - 16), 4 * hl + 4 * hc + 12);
  const int pas = hl + hc + 2;
  placer(VekPanelNom, 8, 2, 225);
  placer(VekPanelPrenoms, 8 + 225 + 16, 2, 221);
  placer(VekPanelDateNaissance, 8, 2 + pas, 111);
  placer(CBLieuNaissance, 8 + 111 + 10, 2 + pas, 154);
  bouton(BtnLieuNaissance, CBLieuNaissance);
  // Placed from the preceding button, so it moves with the field height: with hc at 19 the button
  // is at 284 and this combo at 284 + 19 + 10 = 313.
  placer(CBNationalite, BtnLieuNaissance->x() + hc + 10, 2 + pas, 137);
  bouton(BtnNationalite, CBNationalite);
  placer(VekPanelSexe, 8, 2 + 2 * pas, 111 + 10 + 154 + hc - 100);
  RBMasculin->setGeometry(0, 0, VekPanelSexe->width() / 2, hc);
  RBFeminin->setGeometry(VekPanelSexe->width() / 2, 0, VekPanelSexe->width() / 2, hc);
  // This box has no label above it, so it takes the height of the sex panel, already moved below
  // its own label.
  CBEleveMajeur->setGeometry(VekPanelSexe->x() + VekPanelSexe->width() + 12, VekPanelSexe->y(), 100, hc);
  placer(VekPanelNumeroNational, CBNationalite->x(), 2 + 2 * pas, 137 + hc + 2);
  placer(VekPanelDateDEntree, 8, 2 + 3 * pas, 111);
  placer(CBDernierEtablissement, 8 + 111 + 10, 2 + 3 * pas, 318);
  bouton(BtnDernierEtablissement, CBDernierEtablissement);

  const int yAnnee = VekPanelIdentite->y() + VekPanelIdentite->height() + 2;
  LabelAnneeEnCours->move(11, yAnnee);
  const int largeurAnnee = std::max(0, largeur - 16);
  VekPanelAnneeEnCours->setGeometry(8, yAnnee + hl + 2, largeurAnnee, 3 * hl + 2 * hc + 4 * ligne + 24);
  // The lists ask for their full width plus 4. The 32 added in the test are the margins: 8 on each
  // side and 16 between them.
  int a = ListeOptions->LargeurTotale() + 4, b = ListeGroupes->LargeurTotale() + 4;
  if (a + b + 32 > largeurAnnee) {
    // The excess is shared equally, and 33 instead of 32 rounds the half up. With 210 and 164
    // wanted and 380 available, the reduction is 27 / 2 = 13, which gives 197 + 151 + 32 = 380.
    const int reduction = (a + b - largeurAnnee + 33) / 2;
    a -= reduction;
    b -= reduction;
  }
  // Narrower than the list by the button and 2 pixels, so that the combo and its button stay
  // within the width of the list below.
  placer(CBFormationAC, 8, 2, std::max(0, a - hc - 2));
  bouton(BtnFormationAC, CBFormationAC);
  // Top of the lists themselves: the band of the first combos, then the height of the lists' own
  // labels.
  const int yListes = 2 + hl + hc + 2 + hl;
  // What is left once the bottom band is set aside. With hl 13, hc 19 and rows of 17, the panel is
  // 169 high, the lists start at 49 and 169 - 49 - 40 = 80 remain, so they get 80 - 6 = 74.
  const int reste = VekPanelAnneeEnCours->height() - yListes - (hl + hc + 8);
  const int hListes = std::max(0, std::min(reste - 6, 4 * ligne + 8));
  // This call is there for the label; the height of a simple field that it gives the list is
  // replaced by the next line.
  placer(ListeOptions, 8, yListes - hl, std::max(0, a));
  ListeOptions->setGeometry(8, yListes, std::max(0, a), a > 0 ? hListes : 0);
  const int x2 = 8 + std::max(0, a) + 16;
  placer(CBClasseAC, x2, 2, 150);
  bouton(BtnClasseAC, CBClasseAC);
  CBEleveRedoublant->setGeometry(BtnClasseAC->x() + hc + 10, CBClasseAC->y(), 100, hc);
  placer(ListeGroupes, x2, yListes - hl, std::max(0, b));
  ListeGroupes->setGeometry(x2, yListes, std::max(0, b), b > 0 ? hListes : 0);
  const int ySep = yListes + hListes + 4;
  Separateur->setGeometry(4, ySep, std::max(0, largeurAnnee - 8), 2);
  placer(CBQualite, 8, ySep + 2, 230);
  bouton(BtnQualite, CBQualite);
  placer(CBStatutEleve, BtnQualite->x() + hc + 18, ySep + 2, 201);
  bouton(BtnStatutEleve, CBStatutEleve);
}

// ---- Docking ----

namespace {

// Lays the page out whenever its host is resized.
class TSuiviTaille : public QObject {
 public:
  using QObject::QObject;
  // Works in two stages: a resized host gives its size to the panel, and the panel's own resize
  // then lays out the title and the page. Returning false lets the event continue to its widget.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Resize && FicheAffichageInfosEleveIdent != nullptr) {
      TFicheAffichageInfosEleveIdent* f = FicheAffichageInfosEleveIdent;
      // Compared with the present parent, so a former host has no effect once the panel has been
      // docked elsewhere or given back to its form.
      if (o == f->PanelInfosEleveIdent->parentWidget()) f->PanelInfosEleveIdent->setGeometry(static_cast<QWidget*>(o)->rect());
      if (o == f->PanelInfosEleveIdent) {
        const QRect r = f->PanelInfosEleveIdent->rect();
        f->PanelTitreEleveIdent->setGeometry(0, 0, r.width(), 20);
        // The title takes the first 20 pixels and the page begins at 25; a panel lower than that
        // gives a height of zero, not a negative one.
        f->PanelEleveIdent->setGeometry(0, 25, r.width(), std::max(0, r.height() - 25));
        f->PanelEleveIdentPreResize();
      }
    }
    return false;
  }
};

}  // namespace

// Builds a new form at each showing and docks its panel in Hote, which must not be null. A page
// already displayed is left where it is, even if another host is given.
void AfficherInfosEleveIdent(QWidget* Hote) {
  if (FicheAffichageInfosEleveIdent != nullptr && FicheAffichageInfosEleveIdent->Affichee) return;
  // A form hidden shortly before may still be waiting for its release. Once that is called off, it
  // is destroyed here, so that the pending release can't strike later.
  if (FicheAffichageInfosEleveIdent != nullptr && AnnulerLiberationFiche(FicheAffichageInfosEleveIdent)) {
    delete FicheAffichageInfosEleveIdent;
    FicheAffichageInfosEleveIdent = nullptr;
  }
  FicheAffichageInfosEleveIdent = new TFicheAffichageInfosEleveIdent;
  TFicheAffichageInfosEleveIdent* f = FicheAffichageInfosEleveIdent;
  // Set before the refresh below, which does nothing on a page that is not displayed.
  f->Affichee = true;
  // The form owns the filter; Qt drops a destroyed filter from the widgets it watched, so the host
  // needs no cleaning up.
  auto* suivi = new TSuiviTaille(f);
  AncrerDansHote(f->PanelInfosEleveIdent, Hote);
  Hote->installEventFilter(suivi);
  f->PanelInfosEleveIdent->installEventFilter(suivi);
  // The first layout is done directly, because Qt holds back the resize event of a hidden widget
  // until it is shown.
  f->PanelInfosEleveIdent->setGeometry(Hote->rect());
  const QRect r = f->PanelInfosEleveIdent->rect();
  f->PanelTitreEleveIdent->setGeometry(0, 0, r.width(), 20);
  f->PanelEleveIdent->setGeometry(0, 25, r.width(), std::max(0, r.height() - 25));
  f->PanelEleveIdentPreResize();
  f->RafraichirInfosEleveIdent();
  // Shown last, already placed and filled, so no empty page appears first.
  f->PanelInfosEleveIdent->show();
}

void MasquerInfosEleveIdent() {
  TFicheAffichageInfosEleveIdent* f = FicheAffichageInfosEleveIdent;
  if (f == nullptr || !f->Affichee) return;
  f->PanelInfosEleveIdent->hide();
  // The panel goes back to its form, its original parent, so that it is destroyed with the form
  // and does not remain in the host.
  f->PanelInfosEleveIdent->setParent(f);
  f->Affichee = false;
  // The form outlives this call until the deferred release. With Affichee already false, a refresh
  // arriving in between does nothing.
  LibererFicheDifferee(FicheAffichageInfosEleveIdent, &FicheAffichageInfosEleveIdent);
}

// Can be called at any time: without a form nothing happens, and a hidden form ignores the request
// itself.
void RafraichirInfosEleveIdent() {
  if (FicheAffichageInfosEleveIdent != nullptr) FicheAffichageInfosEleveIdent->RafraichirInfosEleveIdent();
}
