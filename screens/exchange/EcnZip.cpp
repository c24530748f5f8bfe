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

std::vector<int> MembresBases(const std::vector<MembreZip>& Membres) {
  std::vector<int> bases;
  for (int i = 0; i < static_cast<int>(Membres.size()); ++i) {
    const MembreZip& m = Membres[static_cast<std::size_t>(i)];
    const QString nom = QFileInfo(QString(m.Nom).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName().toLower();
    if (!m.Repertoire && !m.Lien && nom.size() > 4 && (nom.endsWith(QStringLiteral(".kal")) || nom.endsWith(QStringLiteral(".tut"))))
      bases.push_back(i);
  }
  return bases;
}

QString NomBaseRestauree(const QString& Archive, const QString& Membre) {
  // Only the member's last part: its folders are never used.
  const QString membre = QFileInfo(QString(Membre).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
  const QString m = membre.toLower();
  if (m.endsWith(QStringLiteral(".kal")) || m.endsWith(QStringLiteral(".tut"))) return membre;
  QString nom = QFileInfo(Archive).fileName();
  if (nom.toLower().endsWith(QStringLiteral(".zip"))) nom.chop(4);
  if (!nom.toLower().endsWith(QStringLiteral(".kal"))) nom += QStringLiteral(".kal");
  return nom;
}

QString CheminLibre(const QString& Dossier, const QString& Nom) {
  const QDir dossier(Dossier);
  QString chemin = dossier.filePath(Nom);
  const qsizetype point = Nom.lastIndexOf(QLatin1Char('.'));
  const QString racine = point > 0 ? Nom.left(point) : Nom, extension = point > 0 ? Nom.mid(point) : QString();
  for (int n = 2; QFileInfo::exists(chemin); ++n)
    chemin = dossier.filePath(racine + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')') + extension);
  return chemin;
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
    // The archive goes into the folder chosen, under the proposed name.
    QString repertoire;
    if (!Dialogues.Repertoire(QFileInfo(source).absolutePath(),
                              Traduire("EcnZipChoixRepertoire", Utf8("Choix du répertoire où archiver et compacter la base.")),
                              repertoire))
      return false;
    Choix.Cible = QDir(repertoire).filePath(QFileInfo(NomArchiveProposee(Choix.Source)).fileName());
    // The old archive is replaced only once the new one is complete.
    return !QFileInfo::exists(Choix.Cible) || Ecraser(Choix.Cible);
  }
  if (!Dialogues.Ouvrir(dossier, Traduire("FicZipChoixUneArchiveRecuperer", Utf8("Choix d'une archive à récupérer")),
                        Traduire("EcnZipFichiersArchives", Utf8("Fichiers archives")) + QStringLiteral(" (*.ZIP)|*.ZIP"),
                        Choix.Source))
    return false;
  // The base's name comes from the archive once it is read.
  return Dialogues.Repertoire(dossier,
                              Traduire("FicZipChoixRepDecompacterArchive", Utf8("Choix du répertoire où décompacter l'archive")),
                              Choix.Cible);
}

QString ArchiverRestaurerBase(bool Archive, TDialoguesArchive* Dialogues) {
  TDialoguesArchive defaut;
  ChoixArchive choix;
  if (!ChoisirFichiersArchive(Archive, Dialogues != nullptr ? *Dialogues : defaut, choix)) return QString();
  TFicheZip fiche;
  fiche.Panel1->setText(Archive ? Traduire("EcnZipCompactageBaseCours", Utf8("Compactage de la base en cours ..."))
                                : Traduire("EcnZipDecompactageBaseCours", Utf8("Decompactage de la base en cours ...")));
  fiche.show();
  const ProgressionZip progression = [&fiche](int p) { fiche.StatusBar(p); };
  QString erreur;
  bool reussi = false;
  QStringList restaurees;
  if (Archive) {
    reussi = CompacterFichierZip(choix.Cible, choix.Source, progression, erreur);
  } else {
    std::vector<MembreZip> membres;
    reussi = LireMembresZip(choix.Source, membres, erreur);
    const std::vector<int> bases = reussi ? MembresBases(membres) : std::vector<int>();
    if (reussi && bases.empty()) {
      reussi = false;
      erreur = Utf8("L'archive ") + QDir::toNativeSeparators(choix.Source) +
               Utf8(" ne contient aucune base (fichier .kal ou .tut) : rien n'a été récupéré.");
    }
    for (std::size_t i = 0; reussi && i < bases.size(); ++i) {
      const int index = bases[i];
      const QString cible = CheminLibre(choix.Cible, NomBaseRestauree(choix.Source, membres[static_cast<std::size_t>(index)].Nom));
      reussi = ExtraireMembreZip(choix.Source, index, cible, progression, erreur);
      if (reussi) restaurees << QDir::toNativeSeparators(cible);
    }
  }
  fiche.hide();
  if (!reussi) {
    // What was restored before the failure is named too.
    if (!restaurees.isEmpty())
      erreur += QLatin1Char('\n') + Utf8("Déjà récupérées : ") + restaurees.join(QStringLiteral(", ")) + QLatin1Char('.');
    AfficherMessage(true, erreur, QString(), GenreAlerte, Boutons({BoutonOK}));
  } else if (Archive) {
    AfficherMessage(true,
                    Traduire("EcnZipBaseArchivee", Utf8("La base a été archivée dans le fichier ")) +
                        QDir::toNativeSeparators(choix.Cible) + QLatin1Char('.'),
                    QString(), GenreInformation, Boutons({BoutonOK}));
  } else if (restaurees.size() > 1) {
    AfficherMessage(true,
                    Utf8("Les ") + QString::number(restaurees.size()) +
                        Utf8(" bases de l'archive ont été récupérées dans les fichiers :\n") +
                        restaurees.join(QLatin1Char('\n')),
                    QString(), GenreInformation, Boutons({BoutonOK}));
  } else if (AfficherMessage(true,
                             Traduire("EcnZipBaseRecuperee", Utf8("La base a été récupérée dans le fichier ")) +
                                 restaurees.first() +
                                 Traduire("EcnZipOuvrirBaseRecuperee", Utf8(".\nVoulez-vous l'ouvrir ?")),
                             QString(), GenreConfirmation, Boutons({BoutonOui, BoutonNon})) == mrYes) {
    return QDir::fromNativeSeparators(restaurees.first());
  }
  return QString();
}
