/*
 * Lets a folder be picked, examines it and runs one of two imports from it into the open base. A
 * change of folder goes through DirectoryListBoxRepertoiresChange, which shows the path, realigns
 * the drive box and has the folder examined; the result sets the labels and decides whether the
 * import button is enabled. The shared ModeImportGEP, set by the Preparer functions before the
 * folder, selects both the examination and the import. The missing-file table filled by the
 * examination is shared too, and goes away with the dialog.
 */
#include "EcnBaseGep.h"

#include "EcnBaseGep1.h"
#include "EcnDonnees.h"
#include "EcnFichiersManquants.h"
#include "EcnInactivite.h"
#include "EcnPrincipal.h"
#include "Interaction.h"
#include "KalFichier.h"
#include "KalGEP.h"
#include "ParamRegistre.h"
#include "Traduc.h"
#include "VclRepertoires.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFicheBasesGEP::TFicheBasesGEP(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FicheBasesGEP"));
  setWindowTitle(Utf8("Importation d'une base GEP"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  LabelRepertoire = new QLabel(Utf8("Répertoire :"), this);
  LabelLecteurs = new QLabel(Utf8("Lecteurs :"), this);
  DriveComboBoxLecteurs = new TDriveComboBox(this);
  DirectoryListBoxRepertoires = new TDirectoryListBox(this);
  LabelRepertoireCourant = new QLabel(this);
  PanelBase = new QFrame(this);
  // A child frame does not paint its palette's Window colour unless this is on; without it the
  // white background would not show.
  PanelBase->setAutoFillBackground(true);
  QPalette blanc = PanelBase->palette();
  blanc.setColor(QPalette::Window, Qt::white);
  PanelBase->setPalette(blanc);
  LabelBaseTrouvee = new QLabel(Utf8("BASE TROUVEE"), PanelBase);
  LabelBasePartielle = new QLabel(Utf8("BASE INCOMPLETE"), PanelBase);
  for (QLabel* l : {LabelBaseTrouvee, LabelBasePartielle}) l->setAlignment(Qt::AlignCenter);
  BtnFichiersManquants = new QPushButton(Utf8("Voir les fichiers manquants"), this);
  BoutonCharger = new QPushButton(Utf8("OK"), this);
  BtnAnnuler = new QPushButton(Utf8("Annuler"), this);

  auto* principal = new QVBoxLayout(this);
  principal->addWidget(LabelRepertoire);
  principal->addWidget(LabelRepertoireCourant);
  principal->addWidget(DirectoryListBoxRepertoires, 1);
  principal->addWidget(LabelLecteurs);
  principal->addWidget(DriveComboBoxLecteurs);
  auto* etiquettes = new QVBoxLayout(PanelBase);
  etiquettes->addWidget(LabelBaseTrouvee);
  etiquettes->addWidget(LabelBasePartielle);
  principal->addWidget(PanelBase);
  principal->addWidget(BtnFichiersManquants);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch();
  boutons->addWidget(BoutonCharger);
  boutons->addWidget(BtnAnnuler);
  principal->addLayout(boutons);
  resize(360, 420);

  // The two pickers drive each other: a new drive sends its root to the folder list, and a change
  // in the folder list comes back to the drive box through Actualiser.
  DirectoryListBoxRepertoires->OnChange = [this] { DirectoryListBoxRepertoiresChange(); };
  DriveComboBoxLecteurs->OnChange = [this](const QString& Racine) { DirectoryListBoxRepertoires->SetDirectory(Racine); };
  connect(BoutonCharger, &QPushButton::clicked, this, [this] { BoutonChargerClick(); });
  connect(BtnFichiersManquants, &QPushButton::clicked, this, [this] { BtnFichiersManquantsClick(); });
  connect(BtnAnnuler, &QPushButton::clicked, this, [this] { BtnAnnulerClick(); });
  FormCreate();
}

TFicheBasesGEP::~TFicheBasesGEP() {
  FormDestroy();
  // The global is cleared only when it designates this dialog, so destroying another instance
  // leaves the registered one alone.
  if (FicheBasesGEP == this) FicheBasesGEP = nullptr;
}

void TFicheBasesGEP::FormCreate() {}

void TFicheBasesGEP::FormDestroy() { DetruireTableFichiersManquants(); }

void TFicheBasesGEP::DirectoryListBoxRepertoiresChange() {
  LabelRepertoireCourant->setText(DirectoryListBoxRepertoires->Directory());
  DriveComboBoxLecteurs->Actualiser(DirectoryListBoxRepertoires->Directory());
  MettreAJourFicheAbsences();
}

void TFicheBasesGEP::MettreAJourFicheAbsences() {
  if (ModeImportGEP == ImportGEPEleves) {
    MettreAJourFicheEleves();
    return;
  }
  // The table has to be created before the graph is built, since the number of missing files is
  // read from it just after.
  CreerTableFichiersManquants();
  if (ConstruireGrapheGEP(DirectoryListBoxRepertoires->Directory())) {
    // With 2 files missing, the incomplete label shows, the list of missing files can be opened
    // and the import is blocked; with 0, it is the reverse. The absences therefore need a complete
    // folder.
    const bool manquants = NombreFichiersManquants() > 0;
    LabelBasePartielle->setVisible(manquants);
    LabelBaseTrouvee->setVisible(!manquants);
    BtnFichiersManquants->setEnabled(manquants);
    BoutonCharger->setEnabled(!manquants);
  } else {
    LabelBasePartielle->setVisible(false);
    LabelBaseTrouvee->setVisible(false);
    BtnFichiersManquants->setEnabled(false);
    BoutonCharger->setEnabled(false);
  }
}

void TFicheBasesGEP::MettreAJourFicheEleves() {
  // Here the examination's own answer enables the import, not the missing count. A folder can be
  // importable while files are missing: the found label then shows, the import is enabled, and the
  // list of missing files can still be opened.
  const bool importables = ExaminerElevesGEP(DirectoryListBoxRepertoires->Directory());
  const bool manquants = NombreFichiersManquants() > 0;
  LabelBaseTrouvee->setVisible(importables);
  LabelBasePartielle->setVisible(!importables && manquants);
  BtnFichiersManquants->setEnabled(manquants);
  BoutonCharger->setEnabled(importables);
}

void TFicheBasesGEP::ImporterAbsencesGEP() {
  EchecChargement = false;
  // Written before the import starts, so the folder is remembered even when the import throws.
  // RepertoireGEPMemorise reads the same key.
  EcrireParametreSession(QStringLiteral("Base GEP"), DirectoryListBoxRepertoires->Directory());
  if (ModeImportGEP == ImportGEPEleves)
    ImporterElevesGEP(DirectoryListBoxRepertoires->Directory());
  else
    Patienter2(Utf8("Lecture des fichiers GEP"), [] { ImporterDonneesGEP(); });
  // An exception skips this line, which is why BoutonChargerClick refreshes the data tab itself in
  // its handler.
  AfficherOngletDonnees(EcranPrincipal, 0);
}

void TFicheBasesGEP::BoutonChargerClick() {
  // Qt does not support exceptions that leave a slot, so whatever the import raises has to be
  // caught here.
  try {
    ImporterAbsencesGEP();
  } catch (const std::exception& e) {
    // The import put the base back as it was: its tables are new, the data area shows them.
    AfficherMessage(true, QString::fromUtf8(e.what()), QString(), GenreAlerte, Boutons({BoutonOK}));
    if (FichierKAL.Charge()) AfficherOngletDonnees(EcranPrincipal, 0);
  }
  // The release has to be a deferred one, because done is still called on this object on the next
  // line. The result is mrOk even after an error message, so it does not tell the caller that the
  // import succeeded.
  LibererFicheDifferee(this, &FicheBasesGEP);
  done(mrOk);
}

void TFicheBasesGEP::BtnFichiersManquantsClick() { AfficherFichiersManquants(Utf8("Liste des fichiers manquants")); }

void TFicheBasesGEP::BtnAnnulerClick() {
  LibererFicheDifferee(this, &FicheBasesGEP);
  done(mrCancel);
}

void PreparerImportAbsencesGEP(TFicheBasesGEP* Fiche) {
  if (Fiche == nullptr) return;
  // The mode comes before SetDirectory: the folder-change handler reads it to choose which
  // examination to run.
  ModeImportGEP = ImportGEPAbsences;
  Fiche->setWindowTitle(Utf8("Importer les absences de GEP"));
  Fiche->BoutonCharger->setText(Utf8("Importer"));
  const QString memorise = RepertoireGEPMemorise();
  // An empty remembered folder means none was stored, it is gone, or it no longer holds a .dbf
  // file; the working directory then serves as the starting point.
  Fiche->DirectoryListBoxRepertoires->SetDirectory(memorise.isEmpty() ? QDir::currentPath() : memorise);
}

void AfficherImportAbsencesGEP(TFicheBasesGEP* Fiche) {
  if (Fiche == nullptr) return;
  PreparerImportAbsencesGEP(Fiche);
  // Both buttons hand the dialog over for release, so Fiche must not be used once exec has
  // returned.
  Fiche->exec();
}

void PreparerImportElevesGEP(TFicheBasesGEP* Fiche) {
  if (Fiche == nullptr) return;
  // Set before the folder for the same reason as in PreparerImportAbsencesGEP; here it leads the
  // examination to MettreAJourFicheEleves.
  ModeImportGEP = ImportGEPEleves;
  Fiche->setWindowTitle(Utf8("Importer les élèves de GEP"));
  Fiche->BoutonCharger->setText(Utf8("Importer"));
  const QString memorise = RepertoireGEPMemorise();
  Fiche->DirectoryListBoxRepertoires->SetDirectory(memorise.isEmpty() ? QDir::currentPath() : memorise);
}

void AfficherImportElevesGEP(TFicheBasesGEP* Fiche) {
  if (Fiche == nullptr) return;
  PreparerImportElevesGEP(Fiche);
  Fiche->exec();
}
