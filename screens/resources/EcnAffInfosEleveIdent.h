// The identity and schooling page of the student record (the only page a teacher sees), its
// combo fillers and the select-or-edit dialogs of its attached buttons.
#pragma once

#include "KalAffInfosEleveIdent.h"
#include "VekPanel.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QRadioButton;
class QToolButton;
class TVekStringList;

class TFicheAffichageInfosEleveIdent : public QWidget {
 public:
  explicit TFicheAffichageInfosEleveIdent(QWidget* Parent = nullptr);
  ~TFicheAffichageInfosEleveIdent() override;

  TVekPanel* PanelInfosEleveIdent;
  QLabel* PanelTitreEleveIdent;
  QWidget* PanelEleveIdent;
  QLabel* LabelIdentite;
  TVekPanel* VekPanelIdentite;
  QLabel* LabelAnneeEnCours;
  TVekPanel* VekPanelAnneeEnCours;

  TVekPanel* VekPanelNom;
  TVekPanel* VekPanelPrenoms;
  TVekPanel* VekPanelDateNaissance;
  QComboBox* CBLieuNaissance;
  QToolButton* BtnLieuNaissance;
  QComboBox* CBNationalite;
  QToolButton* BtnNationalite;
  QWidget* VekPanelSexe;
  QRadioButton* RBMasculin;
  QRadioButton* RBFeminin;
  QCheckBox* CBEleveMajeur;
  TVekPanel* VekPanelNumeroNational;
  TVekPanel* VekPanelDateDEntree;
  QComboBox* CBDernierEtablissement;
  QToolButton* BtnDernierEtablissement;

  QComboBox* CBFormationAC;
  QToolButton* BtnFormationAC;
  TVekStringList* ListeOptions;
  QComboBox* CBClasseAC;
  QToolButton* BtnClasseAC;
  QCheckBox* CBEleveRedoublant;
  TVekStringList* ListeGroupes;
  QFrame* Separateur;
  QComboBox* CBQualite;
  QToolButton* BtnQualite;
  QComboBox* CBStatutEleve;
  QToolButton* BtnStatutEleve;

  bool Affichee = false;
  // Set while the program fills the controls: the change handlers do nothing.
  uint8_t Remplissage = 0;
  int32_t HauteurChamp = 21;
  int32_t HauteurLabel = 13;

  void RafraichirInfosEleveIdent();
  void RemplirInfosEleveIdent();
  // Writes the current student's record; false (with the message) on a duplicate.
  bool EnregistrerEleveIdent(const struct TypeEleve& r);
  void ModifierOptionEleve(int32_t Rang);
  void PanelEleveIdentPreResize();

  // Handlers, reachable by the tests.
  void EditerTexte(TVekPanel* Panel);
  void EditerDate(TVekPanel* Panel);
  void ComboChange(QComboBox* Combo);
  void BoutonClick(QToolButton* Bouton);
  void SexeClick(int Tag);
  void RedoublantClick();

 private:
  QList<QLabel*> FLabelsEnseignant;  // hidden for a teacher with their controls
  std::vector<uint32_t> FGroupes;
  uint32_t FEleve = 0;
  bool eventFilter(QObject* o, QEvent* e) override;
  void RemplirCombos();
  void ReplacerCombo(QComboBox* Combo);
  void AfficherTitre();
};

inline TFicheAffichageInfosEleveIdent* FicheAffichageInfosEleveIdent = nullptr;

// Writes the student's record; false, with "Cet élève existe déjà !", on a duplicate. The
// current resource list is refreshed.
bool EnregistrerEleveIdent(uint32_t Eleve, const struct TypeEleve& r);

void AfficherInfosEleveIdent(QWidget* Hote);
void MasquerInfosEleveIdent();
void RafraichirInfosEleveIdent();

// The combo fillers (each keeps its table's position) and the items of a record.
void RemplirComboEtablissements(QComboBox* Combo);
void SelectionnerComboEtablissement(uint32_t Enregistrement, QComboBox* Combo);
void RemplirComboMEF(QComboBox* Combo);
void SelectionnerComboMEF(uint32_t Enregistrement, QComboBox* Combo);
void RemplirComboLieux(QComboBox* Combo);
void SelectionnerComboLieu(uint32_t Enregistrement, QComboBox* Combo);
void RemplirComboNationalites(QComboBox* Combo);
void SelectionnerComboNationalite(uint32_t Enregistrement, QComboBox* Combo);
void RemplirComboClasses(QComboBox* Combo);
void SelectionnerComboClasse(uint32_t Enregistrement, QComboBox* Combo);

// The record chosen in the last dialog (0 none).
inline int32_t ElementChoisiIdent = 0;

// Each true when closed with OK, the chosen record then current in its table.
bool ChoisirEtablissement();
bool ChoisirLieu();
bool ChoisirNationalite();
bool ChoisirRegimeEleve();
bool ChoisirStatutEleve();
bool ChoisirMEF();
bool ChoisirClasse();

// ---- The select-or-edit dialogs' common run (also the civility, situation and category editors) ----

class TFicheListeSelection;
class TVekStringList;

struct ColonneDialogueIdent {
  QString Nom;
  int32_t Largeur;
  QString Titre;
  QString Creation;  // the creation row's text ("Nouveau" or blank)
  uint16_t Longueur;
};

struct DialogueIdent {
  QString Titre;
  uint8_t Options;  // AvecCreation, AvecSuppression
  std::vector<ColonneDialogueIdent> Colonnes;
  void* Table;  // the table whose current record is chosen
  std::function<int32_t()> NombreLignes;
  std::function<bool(int32_t Ligne)> AllerLigne;  // data row from 1 made current
  std::function<int32_t(uint32_t Enregistrement)> LigneDe;  // 0: not listed
  std::function<QString(int32_t Colonne)> Cellule;  // the current record's text (column from 1)
  // A creation (all the columns' texts) or the current record's column renamed; false when refused.
  std::function<bool(const QStringList& Textes)> Creer;
  std::function<bool(int32_t Colonne, const QString& Texte)> Renommer;
  bool MessageRenommage = false;  // a refused rename gives the duplicate message too
  bool CreationEnSuite = false;   // the creation walks every column before inserting
  // An edit of its own instead of the entry, creation and rename above (the enumerations').
  std::function<void(TVekStringList* L, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer)> Editer;
  std::function<bool()> Supprimer;  // the current record; empty: no deletion
  int32_t LigneInitiale = 0;  // the row selected when the dialog opens (0: none)
  QString CleDoublon;
};

// Runs the dialog at (100, 100); true when closed with OK on a row, that record then current.
bool ExecuterDialogueIdent(const DialogueIdent& Dialogue);
