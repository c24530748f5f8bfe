/*
 * Imports students, or the links between students and groups, from a delimited text file. Changes
 * to the settings lead to TesterActivationBoutonImporter, which reads and counts the file and is
 * the one place where the import button gets enabled. BtnValiderClick then reads the file again,
 * refuses it as a whole if it holds unacceptable characters, and otherwise imports it and reports
 * the lines and names that caused trouble. The chosen fields are kept in the column catalogue:
 * ListeChange writes them there and refills the selection from it. Separator, title option and
 * folder are globals, so they outlast the dialog.
 */
#include "EcnImport.h"

#include "EcnDonnees.h"
#include "EcnEditionListes.h"
#include "Interaction.h"
#include "KalColon.h"
#include "KalEntite.h"
#include "KalFichier.h"
#include "KalImportASCII.h"
#include "KalShell.h"
#include "ParamRegistre.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLGraphique.h"
#include "VCLSelection.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Folder of the last name that designated an existing file, with a final slash. It is kept between
// dialogs and put back in the file field by FormShow.
QString RepertoireImportASCII;

namespace {

constexpr TCouleur CouleurEchec = 0x00404080;

bool LireColonneImport(uint32_t Numero, TypeColonne& Colonne) {
  if (TableColonnes == nullptr || Numero == 0) return false;
  // Puts the catalogue back on its previous record on each way out, since other code may be
  // relying on that position.
  GardePosition garde(TableColonnes, PileTable(TableColonnes));
  AllerAEnregistrement(TableColonnes, Numero);
  // The status is a shared variable, so it has to be tested right after the move, before another
  // table operation overwrites it.
  if (StatutTable != StatutTrouve) return false;
  // The record is copied because the guard moves the table away again on return. On failure
  // Colonne is left as the caller had it.
  Colonne = *TableColonnes;
  return true;
}

uint32_t ElementLigne(const TVekStringList* Liste, const TypeTableauIndices& Elements, int32_t ARow) {
  // The element array counts from 1. These lists have no fixed row, so row 0 gives element 1.
  // Outside the array the result is 0, which LireColonneImport rejects.
  const int32_t i = ARow - Liste->FixedRows() + 1;
  return i >= 1 && static_cast<uint32_t>(i) <= Elements.Nombre ? Elements[static_cast<uint32_t>(i)] : 0;
}

// One column 150 pixels wide: the field's long title in bold, the name field in red.
void DefinirColonneChamps(TVekStringList* Liste, const TypeTableauIndices& Elements, bool Destination) {
  Liste->ViderColonnes();
  Liste->AjouterColonne(
      QStringLiteral("TitreLong"), 150, {}, {},
      [Liste, &Elements, Destination](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
        TypeColonne c;
        if (!LireColonneImport(ElementLigne(Liste, Elements, ARow), c)) return;
        const TCouleur couleur = Destination && c.Nom == "ColEleveNom" ? clRed : 0;
        DessinerTexteCellule(L, R, Etat, c.TitreLong.EnQString(), Qt::AlignLeft, couleur);
      },
      {}, QString());
  Liste->ReconstruireColonnes();
  Liste->SetFixedRows(0);
  QFont f = Liste->font();
  f.setBold(true);
  Liste->setFont(f);
}

void Colorer(QLabel* Label, TCouleur Couleur) {
  // Works on a copy of the label's palette and changes the text colour alone, so the other colours
  // stay as they were.
  QPalette p = Label->palette();
  p.setColor(QPalette::WindowText, CouleurQt(Couleur));
  Label->setPalette(p);
}

}  // namespace

TFicheImport::TFicheImport(uint8_t Genre, QWidget* Parent) : QDialog(Parent), FGenre(Genre) {
  setObjectName(QStringLiteral("FicheImport"));
  setWindowTitle(Utf8("Importation de données ASCII"));
  auto* principal = new QVBoxLayout(this);
  TitreImport = new QLabel(this);
  QFont gras = TitreImport->font();
  gras.setBold(true);
  TitreImport->setFont(gras);
  principal->addWidget(TitreImport);

  GroupBoxFormat = new QGroupBox(Utf8("Séparateur de champs"), this);
  auto* format = new QHBoxLayout(GroupBoxFormat);
  SelTab = new QRadioButton(Utf8("Tabulation"), GroupBoxFormat);
  SelVirgule = new QRadioButton(Utf8("Virgule"), GroupBoxFormat);
  SelPointVirgule = new QRadioButton(Utf8("Point Virgule"), GroupBoxFormat);
  SelAutre = new QRadioButton(Utf8("Autre :"), GroupBoxFormat);
  EditAutre = new QLineEdit(GroupBoxFormat);
  // One character is enough, since Separateur returns only the first one.
  EditAutre->setMaxLength(1);
  EditAutre->setFixedWidth(24);
  for (QWidget* w : std::initializer_list<QWidget*>{SelTab, SelVirgule, SelPointVirgule, SelAutre, EditAutre}) format->addWidget(w);
  principal->addWidget(GroupBoxFormat);
  CheckSauterTitre = new QCheckBox(Utf8("La première ligne contient les titres"), this);
  principal->addWidget(CheckSauterTitre);

  GroupBoxFichier = new QGroupBox(Utf8("Fichier à importer"), this);
  auto* fichier = new QHBoxLayout(GroupBoxFichier);
  EditNomFichier = new QLineEdit(GroupBoxFichier);
  BtnParcourir = new QPushButton(Utf8("Parcourir ..."), GroupBoxFichier);
  fichier->addWidget(EditNomFichier, 1);
  fichier->addWidget(BtnParcourir);
  principal->addWidget(GroupBoxFichier);

  GroupBoxChamps = new QGroupBox(Utf8("Champs à importer"), this);
  auto* champs = new QVBoxLayout(GroupBoxChamps);
  auto* titres = new QHBoxLayout;
  PanelTitreOrigine = new QLabel(Utf8("Champs possibles"), GroupBoxChamps);
  PanelTitreDestination = new QLabel(Utf8("Champs à importer"), GroupBoxChamps);
  titres->addWidget(PanelTitreOrigine);
  titres->addStretch();
  titres->addWidget(PanelTitreDestination);
  champs->addLayout(titres);
  VekSelectionChamps = new TVekSelection(GroupBoxChamps);
  VekSelectionChamps->setObjectName(QStringLiteral("VekSelectionChamps"));
  VekSelectionChamps->setFixedSize(420, 220);
  DefinirColonneChamps(VekSelectionChamps->ListeOrigine, VekSelectionChamps->ElementsOrigine, false);
  DefinirColonneChamps(VekSelectionChamps->ListeDestination, VekSelectionChamps->ElementsDestination, true);
  // The widget asks this before moving a field, which lets the dialog hold on to the name field.
  VekSelectionChamps->SurRequetePassage = [this](TVekSelection*, uint32_t Element) { return SurRequetePassage(Element); };
  // Moves between the lists and changes of rank end in the same handler, because the order of the
  // destination is stored as well as its content.
  VekSelectionChamps->OnListeChange = [this](TVekSelection*) { ListeChange(); };
  VekSelectionChamps->OnClicUp = [this](TVekSelection*, uint32_t, uint32_t) { ListeChange(); };
  VekSelectionChamps->OnClicDown = [this](TVekSelection*, uint32_t, uint32_t) { ListeChange(); };
  GarderPositionCatalogue(VekSelectionChamps);
  champs->addWidget(VekSelectionChamps);
  principal->addWidget(GroupBoxChamps);
  LabelCommentaire = new QLabel(this);
  principal->addWidget(LabelCommentaire);

  GroupBoxContenu = new QGroupBox(this);
  auto* contenu = new QVBoxLayout(GroupBoxContenu);
  Commentaire = new QLabel(GroupBoxContenu);
  // A refusal names the file and its size: room for two lines from the start.
  Commentaire->setWordWrap(true);
  // The height is reserved even while the text is short, so a longer message does not shift the
  // widgets below.
  Commentaire->setMinimumHeight(2 * Commentaire->fontMetrics().lineSpacing());
  JaugeImport = new QProgressBar(GroupBoxContenu);
  JaugeImport->setRange(0, 100);
  contenu->addWidget(Commentaire);
  contenu->addWidget(JaugeImport);
  principal->addWidget(GroupBoxContenu);

  auto* boutons = new QHBoxLayout;
  BtnImporter = new QPushButton(Utf8("Importer"), this);
  BtnAnnuler = new QPushButton(Utf8("Annuler"), this);
  boutons->addStretch();
  boutons->addWidget(BtnImporter);
  boutons->addWidget(BtnAnnuler);
  principal->addLayout(boutons);

  // Changing the separator toggles two buttons, the one released and the one chosen, so the check
  // runs twice; it recomputes everything from the widgets, so the last run gives the right state.
  for (QRadioButton* b : {SelTab, SelVirgule, SelPointVirgule, SelAutre})
    connect(b, &QRadioButton::toggled, this, [this] { TesterActivationBoutonImporter(); });
  connect(EditAutre, &QLineEdit::textChanged, this, [this] { TesterActivationBoutonImporter(); });
  connect(EditNomFichier, &QLineEdit::textChanged, this, [this] { TesterActivationBoutonImporter(); });
  connect(CheckSauterTitre, &QCheckBox::toggled, this, [this] { TesterActivationBoutonImporter(); });
  connect(BtnParcourir, &QPushButton::clicked, this, [this] { BtnParcourirClick(); });
  connect(BtnImporter, &QPushButton::clicked, this, [this] { BtnValiderClick(); });
  connect(BtnAnnuler, &QPushButton::clicked, this, [this] { reject(); });
  // Called once the signals are connected, so the values it puts in the widgets already go through
  // the check.
  FormShow();
}

void TFicheImport::FormShow() {
  const bool eleves = FGenre == ImportEleves;
  TitreImport->setText(QString(7, QLatin1Char(' ')) + (eleves ? Traduire("EcnImportEleves", Utf8("Importation d'élèves"))
                                                               : Traduire("EcnImportGroupes", Utf8("Importation des liens élève/groupe"))));
  LabelCommentaire->setVisible(!eleves);
  GroupBoxChamps->setVisible(eleves);
  if (eleves)
    RemplirChamps();
  else
    LabelCommentaire->setText(Utf8("Chaque ligne doit correspondre à un élève avec les champs suivants :\n\n"
                                "    son nom,\n    son prénom,\n    sa date de naissance,\n    la liste de ses groupes."));
  JaugeImport->setValue(0);
  // On opening this is a folder and not a file, so the check asks for a file until one is named.
  EditNomFichier->setText(RepertoireImportASCII);
  CheckSauterTitre->setChecked(OptionImport != 0);
  switch (SeparateurImport) {
    case '\t': SelTab->setChecked(true); break;
    case ',': SelVirgule->setChecked(true); break;
    case ';': SelPointVirgule->setChecked(true); break;
    // Any other separator goes to the free field: a '|' selects SelAutre and is written in
    // EditAutre.
    default:
      SelAutre->setChecked(true);
      EditAutre->setText(QString(QChar(SeparateurImport)));
      break;
  }
  // Qt widgets signal only real changes. If the values set above were already in place no signal
  // came, so the check is run explicitly.
  TesterActivationBoutonImporter();
}

QChar TFicheImport::Separateur() const {
  if (SelVirgule->isChecked()) return u',';
  if (SelPointVirgule->isChecked()) return u';';
  // A null character means that the free separator was chosen but not typed; BtnValiderClick stops
  // on it. When none of the three tests succeeds, the answer is the tab.
  if (SelAutre->isChecked()) return EditAutre->text().isEmpty() ? QChar() : EditAutre->text().front();
  return u'\t';
}

void TFicheImport::TesterActivationBoutonImporter() {
  // Starts from a refusal, and only a readable file with at least one line turns it round. The
  // file is read last, once its name, the separator and the fields are settled, because this runs
  // at each keystroke in the fields.
  bool ok = false;
  FLignes = 0;
  const QFileInfo info(EditNomFichier->text());
  if (!info.isFile()) {
    Commentaire->setText(Utf8("Sélectionnez le fichier à importer..."));
  } else {
    // Remembered as soon as the name designates a file, whether or not it is then imported.
    RepertoireImportASCII = info.absolutePath() + QLatin1Char('/');
    if (SelAutre->isChecked() && EditAutre->text().isEmpty()) {
      Commentaire->setText(Utf8("Sélectionnez un séparateur de champs..."));
    } else if (FGenre == ImportEleves && VekSelectionChamps->ElementsDestination.Nombre == 0) {
      Commentaire->setText(Utf8("Sélectionnez les champs à importer..."));
    } else {
      QString texte, erreur;
      // When reading fails, the count stays at 0 and the error text, tested first, takes the place
      // of the message about an empty file.
      if (LireFichierImport(info.absoluteFilePath(), texte, erreur))
        FLignes = CompterLignesImport(texte, CheckSauterTitre->isChecked());
      if (!erreur.isEmpty()) {
        Commentaire->setText(erreur);
      } else if (FLignes > 0) {
        Commentaire->setText(Utf8("Le fichier contient ") + QString::number(FLignes) + Utf8(" élève") +
                             (FLignes > 1 ? QStringLiteral("s") : QString()));
        Colorer(Commentaire, clGreen);
        ok = true;
      } else {
        Commentaire->setText(Utf8("Aucun article lisible dans ce fichier !"));
      }
    }
  }
  if (!ok) Colorer(Commentaire, CouleurEchec);
  BtnImporter->setEnabled(ok);
}

void TFicheImport::BtnParcourirClick() {
  QString dossier = QFileInfo(EditNomFichier->text()).absolutePath();
  // The starting folder is looked for in three places: the one typed in the field, then the one
  // saved in the session, then the folder of the open base.
  if (EditNomFichier->text().isEmpty() || !QFileInfo(dossier).isDir()) {
    LireParametreSession(QStringLiteral("Base import ASCII"), dossier);
    if (dossier.isEmpty() || !QFileInfo(dossier).isDir()) dossier = FichierKAL.Repertoire();
  }
  const QString chemin = QFileDialog::getOpenFileName(this, Utf8("Fichier à importer"), dossier,
                                                      Utf8("Fichiers texte (*.txt *.TXT);;Tous les fichiers (*)"));
  if (chemin.isEmpty()) return;
  // Setting the text triggers the check through textChanged, so no direct call is needed here.
  EditNomFichier->setText(chemin);
  EcrireParametreSession(QStringLiteral("Base import ASCII"), QFileInfo(chemin).absolutePath() + QLatin1Char('/'));
}

void TFicheImport::BtnValiderClick() {
  const QChar separateur = Separateur();
  if (separateur.isNull()) return;
  // Both buttons are disabled for the duration, so neither a second import nor a cancel can be
  // started from them while the first one runs.
  BtnAnnuler->setEnabled(false);
  BtnImporter->setEnabled(false);
  // Stored before the import, so the next dialog proposes these settings even if this import
  // fails.
  SeparateurImport = separateur.unicode();
  OptionImport = CheckSauterTitre->isChecked() ? 1 : 0;
  QString texte, erreur;
  QStringList refus;
  const bool lu = LireFichierImport(EditNomFichier->text(), texte, erreur);
  // Examined only when the file could be read. After a failed read, refus stays empty and erreur
  // already holds the reason, so both branches below are skipped.
  if (lu) refus = CaracteresRefusesImport(texte, FGenre, separateur, CheckSauterTitre->isChecked());
  if (!refus.isEmpty()) {
    // Nothing is imported rather than a name changed without a word.
    AfficherMessage(true, refus.join(QLatin1Char('\n')) + Utf8("\n\nAucun élève n'a été importé."), QString(), GenreAlerte,
                    Boutons({BoutonOK}));
    // The message box lists all the refusals; the label under the progress bar has room for little
    // text and repeats just the first.
    erreur = refus.front();
  } else if (lu) {
    try {
      // Filled by ImporterTexte with the lines it left out and the names it shortened. Neither
      // stops the import, so they are reported after the count.
      QStringList nonFaites, coupes;
      const int32_t n = ImporterTexte(texte, FGenre, separateur, CheckSauterTitre->isChecked(),
                                      [this](int p) { JaugeImport->setValue(p); }, &nonFaites, &coupes);
      // Brings the gauge to the end whatever the last percentage reported by the import.
      JaugeImport->setValue(100);
      QString fin = MessageFinImport(FGenre, n);
      // The extra sentences agree in number with their lists: 1 line left out and 3 names cut add
      // " 1 ligne n'a pas été importée. 3 noms ont été coupés."
      if (!nonFaites.isEmpty())
        fin += u' ' + QString::number(nonFaites.size()) +
               (nonFaites.size() < 2 ? Utf8(" ligne n'a pas été importée.") : Utf8(" lignes n'ont pas été importées."));
      if (!coupes.isEmpty())
        fin += u' ' + QString::number(coupes.size()) +
               (coupes.size() < 2 ? Utf8(" nom a été coupé.") : Utf8(" noms ont été coupés."));
      Commentaire->setText(fin);
      Colorer(Commentaire, clYellow);
      QStringList suite;
      if (!nonFaites.isEmpty()) suite << MessageLignesNonFaites(nonFaites);
      if (!coupes.isEmpty()) suite << MessageNomsCoupes(coupes);
      if (!suite.isEmpty())
        AfficherMessage(true, suite.join(QStringLiteral("\n\n")), QString(), GenreAlerte, Boutons({BoutonOK}));
    } catch (const std::exception& e) {
      // Stopped by a line: the base is as it was before the import.
      erreur = Utf8("Le fichier ") + QFileInfo(EditNomFichier->text()).fileName() + Utf8(" n'a pas été importé : ") +
               QString::fromUtf8(e.what());
    }
  }
  if (!erreur.isEmpty()) {
    // Changed since it was checked, a character the base cannot hold, or stopped by a line:
    // nothing imported.
    Commentaire->setText(erreur);
    Colorer(Commentaire, CouleurEchec);
  }
  // The import button stays disabled after an attempt. It comes back only when a setting changes
  // and the check succeeds again, which keeps a second click from importing the same file twice.
  BtnAnnuler->setText(Utf8("  Fermer"));
  BtnAnnuler->setEnabled(true);
}

void TFicheImport::RemplirChamps() { RemplirSelectionCatalogue(VekSelectionChamps, GenreElevesImport, true); }

bool TFicheImport::SurRequetePassage(uint32_t Element) const {
  TypeColonne c;
  // False only for a column that can be read and is ColEleveNom, so the name field cannot be moved
  // and the others can. A number that cannot be read is let through.
  return !LireColonneImport(Element, c) || !(c.Nom == "ColEleveNom");
}

void TFicheImport::ListeChange() {
  // The names are copied first, because d refers to the widget's own array, which RemplirChamps
  // refills further down.
  QStringList destination;
  const TypeTableauIndices& d = VekSelectionChamps->ElementsDestination;
  for (uint32_t i = 1; i <= d.Nombre; ++i) {
    TypeColonne c;
    if (LireColonneImport(d[i], c)) destination << c.Nom.EnQString();
  }
  // Goes through the columns of the whole kind, so that a field taken out of the destination is
  // hidden as surely as an added one is shown.
  for (const QString& n : NomsColonnesGenre(GenreElevesImport))
    AfficherColonneCatalogue(GenreElevesImport, n, destination.contains(n));
  // The fields to import are ranked in the destination's order.
  NumeroterColonnesAffichees(GenreElevesImport, destination);
  // Refilled from the catalogue, so the two lists show what was really stored. The check follows
  // because removing or adding fields can change whether an import is possible.
  RemplirChamps();
  TesterActivationBoutonImporter();
}

void AfficherImportASCII(uint8_t Genre) {
  // Created on the stack for the length of the modal call; the active window as parent keeps the
  // dialog in front of it.
  TFicheImport fiche(Genre, QApplication::activeWindow());
  fiche.exec();
}
