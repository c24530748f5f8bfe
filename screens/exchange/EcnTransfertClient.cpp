/*
 * Drives one fixed-width dialog that serves as folder chooser, progress window or merge report, by
 * showing one of three panels above a shared strip of two buttons. The Preparer methods set the
 * texts for a mode and call Afficher to swap the panel and resize the window. Other code goes
 * through the free functions at the end, which build a fresh instance with NouvelleFiche, keep it
 * in FicheTransfertClient and hand it to a deferred release. The folder and report modes block in
 * exec(), while the progress mode stays up from PreparerProgressionFiche to
 * MasquerProgressionFiche. A cancel during progress reaches the generation through
 * EchecChargement.
 */
#include "EcnTransfertClient.h"

#include "EcnInactivite.h"
#include "EcnPrincipal.h"
#include "Interaction.h"
#include "KalFichier.h"
#include "KalProfesseur.h"
#include "KalShell.h"
#include "Messages.h"
#include "Traduc.h"
#include "VclRepertoires.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

// Non-null does not mean on screen: after a use it may still point to a hidden instance waiting
// for its release. Test isVisible() as well before updating the window.
TFicheTransfertClient* FicheTransfertClient = nullptr;

namespace {

// The panel heights leave out the button strip, which Afficher adds below whichever panel is
// shown.
constexpr int LargeurClient = 358;
constexpr int HauteurBoutons = 50;
constexpr int HauteurPanel1 = 50;
constexpr int HauteurPanel2 = 60;
constexpr int HauteurPanel3 = 45;
constexpr int HauteurGeneration = 80;
constexpr int HauteurRepertoire = 270;

QLabel* Etiquette(const QString& Texte, QWidget* Parent, int X, int Y, int Largeur, bool Centre = false) {
  auto* l = new QLabel(Texte, Parent);
  l->setGeometry(X, Y, Largeur, 18);
  if (Centre) l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  return l;
}

}  // namespace

TFicheTransfertClient::TFicheTransfertClient(QWidget* Parent) : QDialog(Parent) {
  // CustomizeWindowHint drops the default title bar set, so the hints listed here are the ones
  // that count.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  // While shown, the other windows take no input.
  setWindowModality(Qt::ApplicationModal);

  PanelInfos = new QWidget(this);
  Panel1 = new QWidget(PanelInfos);
  Panel1->setGeometry(0, 0, LargeurClient, HauteurPanel1);
  LabelFichier = Etiquette(QString(), Panel1, 4, 6, LargeurClient - 8, true);
  Label2 = Etiquette(Utf8("a bien été fusionnée !"), Panel1, 4, 26, LargeurClient - 8, true);
  Panel2 = new QWidget(PanelInfos);
  // Panel2 and Panel3 take the same place under Panel1, so at most one of them may be visible.
  Panel2->setGeometry(0, HauteurPanel1, LargeurClient, HauteurPanel2);
  Panel2->hide();
  Panel3 = new QWidget(PanelInfos);
  Panel3->setGeometry(0, HauteurPanel1, LargeurClient, HauteurPanel3);
  Etiquette(Utf8("Voulez-vous re-générer une copie"), Panel3, 4, 4, LargeurClient - 8, true);
  Etiquette(Utf8("professeur avec les mises à jour ?"), Panel3, 4, 22, LargeurClient - 8, true);

  PanelGeneration = new QWidget(this);
  Etiquette(Utf8("Génération d'une copie pour le professeur"), PanelGeneration, 4, 6, LargeurClient - 8, true);
  LabelProfesseur = Etiquette(QString(), PanelGeneration, 4, 26, LargeurClient - 8, true);
  ProgressBar = new QProgressBar(PanelGeneration);
  ProgressBar->setGeometry(12, 50, LargeurClient - 24, 18);
  ProgressBar->setTextVisible(false);

  PanelRepertoire = new QWidget(this);
  LabelMessage1 = Etiquette(Utf8("Choisissez le répertoire"), PanelRepertoire, 4, 4, LargeurClient - 8, true);
  LabelRepertoire2 = Etiquette(QString(), PanelRepertoire, 4, 22, LargeurClient - 8, true);
  LabelRepertoire3 = Etiquette(QString(), PanelRepertoire, 4, 40, LargeurClient - 8, true);
  Etiquette(Utf8("Répertoire :"), PanelRepertoire, 8, 62, 160);
  DirectoryListBoxRepertoires = new TDirectoryListBox(PanelRepertoire);
  DirectoryListBoxRepertoires->setGeometry(8, 80, 165, 140);
  Etiquette(Utf8("Lecteur :"), PanelRepertoire, 8, 224, 160);
  DriveComboBoxLecteurs = new TDriveComboBox(PanelRepertoire);
  DriveComboBoxLecteurs->setGeometry(8, 242, 165, 22);
  FileListBox1 = new QListWidget(PanelRepertoire);
  FileListBox1->setGeometry(185, 80, LargeurClient - 193, 184);
  // Hooked up once FileListBox1 exists, because RemplirFichiers clears and fills it.
  DirectoryListBoxRepertoires->OnChange = [this] { RemplirFichiers(); };
  DriveComboBoxLecteurs->OnChange = [this](const QString& Racine) { DriveComboBoxLecteursChange(Racine); };

  PanelBoutons = new QWidget(this);
  BtnOui = new QPushButton(Utf8("Oui"), PanelBoutons);
  BtnOui->setGeometry(LargeurClient / 2 - 95, 12, 85, 26);
  BtnAnnuler = new QPushButton(Utf8("Annuler"), PanelBoutons);
  BtnAnnuler->setGeometry(LargeurClient / 2 + 10, 12, 85, 26);
  // This button also carries "Générer" in folder mode; in both modes Accepted is what exec() hands
  // back to the free functions.
  connect(BtnOui, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(BtnAnnuler, &QPushButton::clicked, this, [this] { BtnAnnulerClick(); });
}

// Panel must be one of the three listed, or all of them end up hidden. The report, for example,
// passes 50 + 45 = 95, so the buttons start at 95 and the window is 145 high.
void TFicheTransfertClient::Afficher(QWidget* Panel, int32_t Hauteur) {
  for (QWidget* p : {PanelInfos, PanelGeneration, PanelRepertoire}) p->setVisible(p == Panel);
  Panel->setGeometry(0, 0, LargeurClient, Hauteur);
  PanelBoutons->setGeometry(0, Hauteur, LargeurClient, HauteurBoutons);
  setFixedSize(LargeurClient, Hauteur + HauteurBoutons);
}

void TFicheTransfertClient::PreparerRepertoire(const QString& Dossier) {
  setWindowTitle(Utf8("Répertoire de génération"));
  Afficher(PanelRepertoire, HauteurRepertoire);
  BtnOui->setText(Utf8("Générer"));
  BtnOui->show();
  BtnAnnuler->setText(Utf8("Annuler"));
  // A current teacher numbered 2 or more means a single copy for that teacher, and the selection
  // is not consulted. Below 2, the number of selected teachers decides between the singular and
  // plural texts.
  const bool copie = ProfesseurCourant >= 2;
  const std::size_t nombre = copie ? 1 : ProfesseursSelectionnes().size();
  if (nombre == 1) {
    LabelRepertoire2->setText(Utf8("de génération d'une copie"));
    if (copie) {
      QString libelle;
      LibelleProfesseurParId(ProfesseurCourant, true, false, libelle);
      LabelRepertoire3->setText(Utf8("pour ") + libelle + Utf8(" :"));
    } else {
      LabelRepertoire3->setText(Utf8("pour le professeur sélectionné :"));
    }
  } else {
    LabelRepertoire2->setText(Utf8("de génération des copies"));
    LabelRepertoire3->setText(Utf8("pour les ") + QString::number(nombre) + Utf8(" professeurs sélectionnés :"));
  }
  DirectoryListBoxRepertoires->SetDirectory(Dossier);
  // Takes the folder the list really holds rather than Dossier, so that drive and list agree even
  // if Dossier was not accepted.
  DriveComboBoxLecteurs->Actualiser(DirectoryListBoxRepertoires->Directory());
  RemplirFichiers();
  BtnOui->setFocus();
}

void TFicheTransfertClient::PreparerProgression(int32_t Nombre) {
  setWindowTitle(Utf8("Génération en cours..."));
  Afficher(PanelGeneration, HauteurGeneration);
  BtnOui->hide();
  BtnAnnuler->setText(Utf8("Annuler"));
  // A 0 to 0 range makes Qt draw a busy indicator; AfficherProfesseurEnCours then never advances
  // the value, since 0 is not below 0.
  ProgressBar->setRange(0, Nombre > 0 ? Nombre : 0);
  ProgressBar->setValue(0);
  BtnAnnuler->setFocus();
}

// Each call advances the bar by one, up to its maximum: with 3 copies the third call fills it and
// a fourth changes only the text. The label is repainted at once because the generation holds the
// thread between calls.
void TFicheTransfertClient::AfficherProfesseurEnCours(const QString& Texte) {
  LabelProfesseur->setText(Texte);
  LabelProfesseur->repaint();
  if (ProgressBar->value() < ProgressBar->maximum()) ProgressBar->setValue(ProgressBar->value() + 1);
  TraiterMessagesEnAttente();
}

void TFicheTransfertClient::PreparerBilan(const QString& NomBase) {
  setWindowTitle(Utf8("Fusion terminée"));
  Afficher(PanelInfos, HauteurPanel1 + HauteurPanel3);
  Panel2->hide();
  Panel3->move(0, HauteurPanel1);
  BtnOui->setText(Utf8("Oui"));
  BtnOui->show();
  BtnAnnuler->setText(Utf8("Non"));
  // Names of up to 35 characters appear whole; one of 36 or more is cut to its first 35 followed
  // by "...".
  LabelFichier->setText(Utf8("La base ") + (NomBase.size() < 36 ? NomBase : NomBase.left(35) + Utf8("...")));
  BtnOui->setFocus();
}

void TFicheTransfertClient::BtnAnnulerClick() {
  // The generation loop tests the flag after each copy.
  if (PanelGeneration->isVisible()) EchecChargement = true;
  // Must come after the visibility test: done() hides the dialog, and its panels would then no
  // longer count as visible.
  done(QDialog::Rejected);
}

void TFicheTransfertClient::DriveComboBoxLecteursChange(const QString& Racine) {
  const QFileInfo info(Racine);
  // SetDirectory comes last because it changes the list; the earlier tests reject an unreadable
  // root before that. On refusal the combo returns to the drive of the folder still listed.
  if (!info.isDir() || !info.isReadable() || !DirectoryListBoxRepertoires->SetDirectory(Racine)) {
    AfficherMessage(true, Utf8("Lecteur non valide !"), QString(), GenreAlerte, Boutons({BoutonOK}));
    DriveComboBoxLecteurs->Actualiser(DirectoryListBoxRepertoires->Directory());
  }
}

void TFicheTransfertClient::RemplirFichiers() {
  FileListBox1->clear();
  const QString dossier = DirectoryListBoxRepertoires->Directory();
  if (dossier.isEmpty()) return;
  // Shows the copies already in the folder, for information: the list's selection is not read
  // here. Qt matches the pattern without regard to case, so "A.TUT" is listed too.
  FileListBox1->addItems(QDir(dossier).entryList({QStringLiteral("*.tut")}, QDir::Files, QDir::Name));
}

namespace {

// A modal use: a pending instance is freed first, a new one made; it goes to the deferred release after.
TFicheTransfertClient* NouvelleFiche() {
  if (FicheTransfertClient != nullptr) {
    // The pending release is cancelled before the delete, so that it cannot come back to an
    // instance already freed.
    AnnulerLiberationFiche(FicheTransfertClient);
    delete FicheTransfertClient;
    FicheTransfertClient = nullptr;
  }
  FicheTransfertClient = new TFicheTransfertClient(EcranPrincipal);
  return FicheTransfertClient;
}

}  // namespace

// Dossier is the starting folder on entry and the chosen one on return. It comes back empty on
// Annuler, Escape or the close box, so callers must test for that.
void ChoisirRepertoireCopiesFiche(QString& Dossier) {
  TFicheTransfertClient* fiche = NouvelleFiche();
  fiche->PreparerRepertoire(Dossier);
  Dossier = fiche->exec() == QDialog::Accepted ? fiche->DirectoryListBoxRepertoires->Directory() : QString();
  fiche->hide();
  LibererFicheDifferee(fiche, &FicheTransfertClient);
}

// show() returns at once, leaving the caller free to run the generation while the window stays up.
void PreparerProgressionFiche(int32_t Nombre) {
  TFicheTransfertClient* fiche = NouvelleFiche();
  fiche->PreparerProgression(Nombre);
  fiche->show();
}

void AfficherProfesseurEnCoursFiche(const QString& Texte) {
  // After Annuler the window is hidden but not yet freed, so later calls from a loop still
  // finishing a copy do nothing.
  if (FicheTransfertClient != nullptr && FicheTransfertClient->isVisible())
    FicheTransfertClient->AfficherProfesseurEnCours(Texte);
}

// Also needed after a cancel, since done() only hides the window and its release is requested
// here.
void MasquerProgressionFiche() {
  if (FicheTransfertClient == nullptr) return;
  FicheTransfertClient->hide();
  LibererFicheDifferee(FicheTransfertClient, &FicheTransfertClient);
}

// Oui becomes true for the "Oui" button alone; "Non", Escape and the close box all give false.
void AfficherBilanFusionFiche(const QString& NomBase, bool& Oui) {
  TFicheTransfertClient* fiche = NouvelleFiche();
  fiche->PreparerBilan(NomBase);
  Oui = fiche->exec() == QDialog::Accepted;
  fiche->hide();
  LibererFicheDifferee(fiche, &FicheTransfertClient);
}
