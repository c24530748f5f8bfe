#include "EcnZip.h"

#include "Chaines.h"
#include "Compactage.h"
#include "Interaction.h"
#include "KalFichier.h"
#include "KalShell.h"
#include "Messages.h"
#include "Patience.h"
#include "Traduc.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <map>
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

std::vector<int> MembresBases(ArchiveZipLue& Archive) {
  std::vector<int> bases;
  QByteArray debut;
  const std::vector<MembreZip>& membres = Archive.Membres();
  for (int i = 0; i < static_cast<int>(membres.size()); ++i)
    if (Archive.LireDebut(i, TailleEnteteBase, debut) &&
        EnTeteDeBaseValide(reinterpret_cast<const uint8_t*>(debut.constData()), static_cast<std::size_t>(debut.size()),
                           membres[static_cast<std::size_t>(i)].Taille))
      bases.push_back(i);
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

namespace {

// Nom in Dossier, else numbered from Numero on; Numero then follows the number given, so that
// the same name asked again is not sought from 2 again.
QString CheminNumerote(const QDir& Dossier, const QString& Nom, int& Numero) {
  QString chemin = Dossier.filePath(Nom);
  if (!QFileInfo::exists(chemin)) return chemin;
  const qsizetype point = Nom.lastIndexOf(QLatin1Char('.'));
  const QString racine = point > 0 ? Nom.left(point) : Nom, extension = point > 0 ? Nom.mid(point) : QString();
  do
    chemin = Dossier.filePath(racine + QStringLiteral(" (") + QString::number(Numero++) + QLatin1Char(')') + extension);
  while (QFileInfo::exists(chemin));
  return chemin;
}

}  // namespace

QString CheminLibre(const QString& Dossier, const QString& Nom) {
  int numero = 2;
  return CheminNumerote(QDir(Dossier), Nom, numero);
}

int64_t TPlaceRestauration::OctetsLibres(const QString& Dossier) { return OctetsLibresDisque(Dossier); }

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

namespace {

// The bases of the archive written into the folder chosen, each under a name of its own. False,
// with Erreur: nothing written when the archive holds no base or its bases announce more than
// the cap or the room, nor when the room fails on the way (what was written is removed); a
// member found damaged ends the restore, the bases written before it kept and named.
bool RestaurerBases(const ChoixArchive& Choix, TPlaceRestauration& Place, const ProgressionZip& Progression,
                    QStringList& Restaurees, QString& Erreur) {
  ArchiveZipLue archive;
  if (!archive.Ouvrir(Choix.Source, Erreur)) return false;
  const std::vector<int> bases = MembresBases(archive);
  const QString nomArchive = QDir::toNativeSeparators(Choix.Source);
  if (bases.empty()) {
    Erreur = Utf8("L'archive ") + nomArchive + Utf8(" ne contient aucune base : rien n'a été récupéré.");
    return false;
  }
  const QString rien = QLatin1Char('\n') + Utf8("Rien n'a été récupéré.");
  uint64_t total = 0;
  for (int i : bases) {
    const uint64_t taille = archive.Membres()[static_cast<std::size_t>(i)].Taille;
    total = taille > UINT64_MAX - total ? UINT64_MAX : total + taille;
  }
  if (total > Place.Plafond) {
    Erreur = Utf8("Les bases de l'archive ") + nomArchive + Utf8(" annoncent ") + TexteTaille(total, true) +
             Utf8(" : c'est bien plus que des bases (") + TexteTaille(Place.Plafond, false) + Utf8(" au plus).") + rien;
    return false;
  }
  // The room the bases still to write need, asked again before each: another program may take it.
  const auto placeSuffisante = [&](uint64_t Necessaires) {
    const int64_t libres = Place.OctetsLibres(Choix.Cible);
    if (libres >= 0 && Necessaires <= static_cast<uint64_t>(libres)) return true;
    const QString quoi = Utf8("les bases de l'archive ") + nomArchive;
    Erreur = libres >= 0 ? TextePlaceInsuffisante(quoi, Necessaires, static_cast<uint64_t>(libres))
                         : Utf8("Place insuffisante sur le disque pour récupérer ") + quoi + QLatin1Char('.');
    return false;
  };
  QStringList ecrites;
  const auto toutDefaire = [&] {
    for (const QString& chemin : ecrites) QFile::remove(chemin);
    Restaurees.clear();
    Erreur += rien;
    return false;
  };
  const QDir dossier(Choix.Cible);
  std::map<QString, int> numeros;  // by name: the next number to try
  uint64_t restant = total;
  for (int index : bases) {
    const MembreZip& m = archive.Membres()[static_cast<std::size_t>(index)];
    if (!placeSuffisante(restant)) return toutDefaire();
    auto numero = numeros.try_emplace(NomBaseRestauree(Choix.Source, m.Nom), 2).first;
    const QString cible = CheminNumerote(dossier, numero->first, numero->second);
    switch (archive.Extraire(index, cible, Progression, Erreur)) {
      case ExtractionZip::Faite:
        ecrites << cible;
        Restaurees << QDir::toNativeSeparators(cible);
        restant -= m.Taille;
        break;
      case ExtractionZip::PlaceInsuffisante:
        return toutDefaire();
      case ExtractionZip::Refusee:
        return false;
    }
  }
  return true;
}

}  // namespace

QString ArchiverRestaurerBase(bool Archive, TDialoguesArchive* Dialogues, TPlaceRestauration* Place) {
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
    TPlaceRestauration defautPlace;
    reussi = RestaurerBases(choix, Place != nullptr ? *Place : defautPlace, progression, restaurees, erreur);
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
