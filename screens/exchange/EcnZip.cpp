#include "EcnZip.h"

#include "Compactage.h"
#include "Interaction.h"
#include "KalFichier.h"
#include "KalShell.h"
#include "Messages.h"
#include "Patience.h"
#include "Traduc.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// "Label|pattern|..." as the file dialogs take it.
QString FiltreQt(const QString& Filtre) {
  const QStringList parts = Filtre.split(QLatin1Char('|'));
  QStringList l;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString label = parts[i];
    if (!label.contains(QLatin1Char('('))) label += QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    l << label;
  }
  return l.join(QStringLiteral(";;"));
}

bool Ecraser(const QString& Chemin) {
  const QString texte = Traduire("EcnZipLeFichier", Utf8("Le fichier")) + QLatin1Char(' ') + Chemin + QLatin1Char(' ') +
                        Traduire("EcnZipEstPresent", Utf8("est present")) + QLatin1Char(' ') +
                        Traduire("EcnZipSurDisqueDesirezEcraser", Utf8("sur le disque, désirez vous l'ecraser."));
  return AfficherMessage(true, texte, QString(), GenreConfirmation, Boutons({BoutonOui, BoutonNon})) == mrYes;
}

QString CheminBaseOuverte() {
  if (!FichierKAL.Charge() || FichierKAL.NomFichier().isEmpty()) return QString();
  return QFileInfo(QDir(FichierKAL.Repertoire()).filePath(FichierKAL.NomFichier())).absoluteFilePath();
}

}  // namespace

TFicheZip::TFicheZip(QWidget* Parent) : QWidget(Parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("FicheZip"));
  setFixedSize(282, 235);
  auto* l = new QVBoxLayout(this);
  Image1 = new QLabel(this);
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setPixmap(QPixmap::fromImage(ImagePatienter()));
  Panel1 = new QLabel(Utf8("Compactage en cours ..."), this);
  Panel1->setAlignment(Qt::AlignCenter);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setRange(0, 100);
  l->addWidget(Image1, 1);
  l->addWidget(Panel1);
  l->addWidget(ProgressBar1);
  if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

void TFicheZip::StatusBar(int Pourcentage) {
  ProgressBar1->setValue(std::clamp(Pourcentage, 0, 100));
  TraiterMessagesHorsSaisie();
}

bool TDialoguesArchive::Ouvrir(const QString& Dossier, const QString& Titre, const QString& Filtre, QString& Chemin) {
  Chemin = QFileDialog::getOpenFileName(QApplication::activeWindow(), Titre, Dossier, FiltreQt(Filtre));
  return !Chemin.isEmpty();
}

bool TDialoguesArchive::Enregistrer(const QString& Dossier, const QString& Titre, const QString& Filtre,
                                    const QString& Nom, QString& Chemin) {
  // The question about an existing file is the command's own.
  Chemin = QFileDialog::getSaveFileName(QApplication::activeWindow(), Titre, QDir(Dossier).filePath(QFileInfo(Nom).fileName()),
                                        FiltreQt(Filtre), nullptr, QFileDialog::DontConfirmOverwrite);
  return !Chemin.isEmpty();
}

bool TDialoguesArchive::Repertoire(const QString& Dossier, const QString& Titre, QString& Chemin) {
  Chemin = QFileDialog::getExistingDirectory(QApplication::activeWindow(), Titre, Dossier);
  return !Chemin.isEmpty();
}

QString NomArchiveProposee(const QString& Base) {
  const QString suffixe = QFileInfo(Base).suffix();
  return Base.left(Base.size() - 4) + (suffixe.isEmpty() ? QString() : QLatin1Char('.') + suffixe) + QStringLiteral(".zip");
}

QString NomRestaurationProposee(const QString& Archive, QString* Filtre) {
  const QString nom = Archive.toLower();
  QString extension, filtre;
  if (nom.contains(QStringLiteral(".kal"))) {
    filtre = Traduire("EcnZipFichiersVek", Utf8("Fichiers Eskolan")) + QStringLiteral(" (*.KAL)|*.KAL");
    extension = QStringLiteral("kal");
  } else if (nom.contains(QStringLiteral(".tut"))) {
    filtre = Traduire("EcnZipFichiersVek", Utf8("Fichiers Tutorin")) + QStringLiteral(" (*.TUT)|*.TUT");
    extension = QStringLiteral("tut");
  } else {
    filtre = Traduire("EcnZipFichiersIndetermine", Utf8("Fichiers Indéterminés")) + QStringLiteral(" (*.*)|*.*");
    extension = QStringLiteral("???");
  }
  if (Filtre != nullptr) *Filtre = filtre;
  return Archive.left(Archive.size() - 4) + Traduire("EcnZipArchive", Utf8("_Archive.")) + extension;
}

bool ChoisirFichiersArchive(bool Archive, TDialoguesArchive& Dialogues, ChoixArchive& Choix) {
  const QString dossier = FichierKAL.Repertoire();
  if (Archive) {
    if (!Dialogues.Ouvrir(dossier, Traduire("EcnZipChoixBaseArchiver", Utf8("Choix de la base à archiver")),
                          Utf8("Bases Eskolan (*.kal)|*.kal|Bases professeur (*.tut)|*.tut|Tous les fichiers (*.*)|*.*"),
                          Choix.Source))
      return false;
    const QString source = QFileInfo(Choix.Source).absoluteFilePath();
    if (source == CheminBaseOuverte() && FichierKAL.Modifie() &&
        AfficherMessage(true, Traduire("EcnZipDesirezEnregistrerBase", Utf8("Désirez vous enregistrer votre base")),
                        QString(), GenreConfirmation, Boutons({BoutonOui, BoutonNon})) == mrYes)
      EnregistrerBase();
    if (!Dialogues.Enregistrer(QFileInfo(source).absolutePath(),
                               Traduire("EcnZipChoixRepertoire", Utf8("Choix du répertoire où archiver et compacter la base.")),
                               Traduire("EncZipFichiersArchives", Utf8("Fichiers archives")) + QStringLiteral(" (*.ZIP)|*.ZIP"),
                               NomArchiveProposee(Choix.Source), Choix.Cible))
      return false;
    // The old archive is replaced only once the new one is complete.
    return !QFileInfo::exists(Choix.Cible) || Ecraser(Choix.Cible);
  }
  if (!Dialogues.Ouvrir(dossier, Traduire("FicZipChoixUneArchiveRecuperer", Utf8("Choix d'une archive à récupérer")),
                        Traduire("EcnZipFichiersArchives", Utf8("Fichiers archives")) + QStringLiteral(" (*.ZIP)|*.ZIP"),
                        Choix.Source))
    return false;
  // The base is restored under the proposed name, in the folder the user chooses.
  QString repertoire;
  if (!Dialogues.Repertoire(dossier,
                            Traduire("FicZipChoixRepDecompacterArchive", Utf8("Choix du répertoire où décompacter l'archive")),
                            repertoire))
    return false;
  Choix.Cible = QDir(repertoire).filePath(QFileInfo(NomRestaurationProposee(Choix.Source)).fileName());
  // A file already there is replaced only when the user says so.
  return !QFileInfo::exists(Choix.Cible) || Ecraser(Choix.Cible);
}

void ArchiverRestaurerBase(bool Archive, TDialoguesArchive* Dialogues) {
  TDialoguesArchive defaut;
  ChoixArchive choix;
  if (!ChoisirFichiersArchive(Archive, Dialogues != nullptr ? *Dialogues : defaut, choix)) return;
  TFicheZip fiche;
  fiche.Panel1->setText(Archive ? Traduire("EcnZipCompactageBaseCours", Utf8("Compactage de la base en cours ..."))
                                : Traduire("EcnZipDecompactageBaseCours", Utf8("Decompactage de la base en cours ...")));
  fiche.show();
  const ProgressionZip progression = [&fiche](int p) { fiche.StatusBar(p); };
  QString erreur;
  bool reussi = false;
  if (Archive) {
    reussi = CompacterFichierZip(choix.Cible, choix.Source, progression, erreur);
  } else {
    std::vector<MembreZip> membres;
    reussi = LireMembresZip(choix.Source, membres, erreur);
    if (reussi) {
      const int index = MembreZipAExtraire(static_cast<int>(membres.size()));
      reussi = ExtraireMembreZip(choix.Source, index, choix.Cible, progression, erreur);
    }
  }
  fiche.hide();
  if (!reussi) AfficherMessage(true, erreur, QString(), GenreAlerte, Boutons({BoutonOK}));
}
