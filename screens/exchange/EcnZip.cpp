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
#include <QRandomGenerator>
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

std::vector<MembreBase> MembresBases(ArchiveZipLue& Archive) {
  std::vector<MembreBase> bases;
  QByteArray debut;
  const std::vector<MembreZip>& membres = Archive.Membres();
  for (int i = 0; i < static_cast<int>(membres.size()); ++i) {
    if (!Archive.LireDebut(i, TailleEnteteBase, debut)) continue;
    const EnTeteDeBase examen = ExaminerEnTeteDeBase(reinterpret_cast<const uint8_t*>(debut.constData()),
                                                     static_cast<std::size_t>(debut.size()),
                                                     membres[static_cast<std::size_t>(i)].Taille);
    if (examen != EnTeteDeBase::Aucune) bases.push_back({i, examen});
  }
  return bases;
}

QString NomBaseRestauree(const QString& Archive, const QString& Membre) {
  // Leading dots would hide the file.
  const auto visible = [](QString Racine) {
    while (Racine.startsWith(QLatin1Char('.'))) Racine.remove(0, 1);
    return Racine;
  };
  QString racine = QFileInfo(Archive).fileName(), extension = QStringLiteral(".kal");
  if (racine.toLower().endsWith(QStringLiteral(".zip"))) racine.chop(4);
  if (racine.toLower().endsWith(QStringLiteral(".kal"))) {
    extension = racine.right(4);
    racine.chop(4);
  }
  racine = visible(racine);
  if (racine.isEmpty()) racine = QStringLiteral("base");
  // Only the member's last part: its folders are never used.
  const QString membre = QFileInfo(QString(Membre).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
  const QString m = membre.toLower();
  if (m.endsWith(QStringLiteral(".kal")) || m.endsWith(QStringLiteral(".tut"))) {
    const QString propre = visible(membre.chopped(4));
    return (propre.isEmpty() ? racine : propre) + membre.right(4);
  }
  return racine + extension;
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
                        QString(), GenreConfirmation, Boutons({BoutonOui, BoutonNon})) == mrYes) {
      EnregistrerBase();
      // A save that failed (and said so) would leave the archive without the changes asked for.
      if (FichierKAL.Modifie()) return false;
    }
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

// A member being restored: written under a provisional name beside the name it is to take,
// removed unless it is put in place under that name.
class BaseProvisoire {
 public:
  BaseProvisoire(const QDir& Dossier, const QString& Nom) {
    for (int essai = 0; essai < 100; ++essai) {
      Fichier.setFileName(Dossier.filePath(Nom + QLatin1Char('.') +
                                           QString::number(QRandomGenerator::global()->bounded(1u << 30), 36)));
      // A new file only: a name taken is left to its owner.
      if (Fichier.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return;
      if (!QFileInfo::exists(Fichier.fileName())) break;
    }
    Fichier.setFileName(QString());
  }
  ~BaseProvisoire() {
    Fichier.close();
    if (!Fichier.fileName().isEmpty()) Fichier.remove();
  }
  BaseProvisoire(const BaseProvisoire&) = delete;
  BaseProvisoire& operator=(const BaseProvisoire&) = delete;

  bool Ouvert() const { return Fichier.isOpen(); }
  // Flushed and closed: false when what was written did not all reach the file.
  bool Fermer() {
    const bool ecrit = Fichier.flush();
    Fichier.close();
    return ecrit && Fichier.error() == QFileDevice::NoError;
  }
  // Under Cible, which must not exist: nothing is overwritten.
  bool MettreEnPlace(const QString& Cible) {
    if (!QFile::rename(Fichier.fileName(), Cible)) return false;
    Fichier.setFileName(QString());
    return true;
  }
  QFile Fichier;
};

// Why a member holding a base's header is not restored, as the message names it.
QString BaseNonRecuperee(const QString& Membre, bool VersionRecente) {
  return Utf8("La base ") + Membre + Utf8(" de l'archive ") +
         (VersionRecente ? Utf8("est issue d'une version plus récente du logiciel") : Utf8("est endommagée")) +
         Utf8(" : elle n'a pas été récupérée.");
}

// The bases of the archive written into the folder chosen, each under a name of its own and
// only when it opens; Echecs names, by its index, each one that does not. False, with Erreur:
// nothing written when the archive holds no base that opens or its bases announce more than the
// cap or the room, nor when the room fails on the way (what was written is removed); a
// provisional file that cannot be made ends the restore, the bases written before it kept and
// named.
bool RestaurerBases(const ChoixArchive& Choix, TPlaceRestauration& Place, const ProgressionZip& Progression,
                    QStringList& Restaurees, std::map<int, QString>& Echecs, QString& Erreur) {
  ArchiveZipLue archive;
  if (!archive.Ouvrir(Choix.Source, Erreur)) return false;
  const std::vector<MembreBase> membres = MembresBases(archive);
  const QString nomArchive = QDir::toNativeSeparators(Choix.Source);
  if (membres.empty()) {
    Erreur = Utf8("L'archive ") + nomArchive + Utf8(" ne contient aucune base : rien n'a été récupéré.");
    return false;
  }
  const QString rien = Utf8("Rien n'a été récupéré.");
  // Only a header that gives the member its size is worth writing: the others are named at once.
  std::vector<int> bases;
  for (const MembreBase& m : membres) {
    if (m.Examen == EnTeteDeBase::Valide)
      bases.push_back(m.Index);
    else
      Echecs[m.Index] = BaseNonRecuperee(archive.Membres()[static_cast<std::size_t>(m.Index)].Nom,
                                          m.Examen == EnTeteDeBase::VersionRecente);
  }
  uint64_t total = 0;
  for (int i : bases) {
    const uint64_t taille = archive.Membres()[static_cast<std::size_t>(i)].Taille;
    total = taille > UINT64_MAX - total ? UINT64_MAX : total + taille;
  }
  if (total > Place.Plafond) {
    Erreur = Utf8("Les bases de l'archive ") + nomArchive + Utf8(" annoncent ") + TexteTaille(total, true) +
             Utf8(" : c'est bien plus que des bases (") + TexteTaille(Place.Plafond, false) + Utf8(" au plus).") +
             QLatin1Char('\n') + rien;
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
    Erreur += QLatin1Char('\n') + rien;
    return false;
  };
  const QDir dossier(Choix.Cible);
  std::map<QString, int> numeros;  // by name: the next number to try
  uint64_t restant = total;
  for (int index : bases) {
    const MembreZip& m = archive.Membres()[static_cast<std::size_t>(index)];
    if (!placeSuffisante(restant)) return toutDefaire();
    restant -= m.Taille;
    auto numero = numeros.try_emplace(NomBaseRestauree(Choix.Source, m.Nom), 2).first;
    BaseProvisoire provisoire(dossier, numero->first);
    if (!provisoire.Ouvert()) {
      Erreur = Utf8("Impossible d'écrire dans le dossier ") + QDir::toNativeSeparators(dossier.absolutePath()) +
               QLatin1Char('.');
      return false;
    }
    const QString annonce = dossier.filePath(numero->first);
    switch (archive.Extraire(index, provisoire.Fichier, annonce, Progression, Erreur)) {
      case ExtractionZip::Faite:
        break;
      case ExtractionZip::PlaceInsuffisante:
        return toutDefaire();
      case ExtractionZip::Refusee:
        // Its data do not read back whole.
        Echecs[index] = BaseNonRecuperee(m.Nom, false);
        Erreur.clear();
        continue;
    }
    if (!provisoire.Fermer()) {
      Erreur = Utf8("Impossible d'écrire ") + QDir::toNativeSeparators(annonce);
      return toutDefaire();
    }
    // Kept only when the open's reader reads it whole; the open base is left as it is.
    if (!FichierBaseLisible(provisoire.Fichier.fileName())) {
      Echecs[index] = BaseNonRecuperee(m.Nom, false);
      continue;
    }
    QString cible;
    do
      cible = CheminNumerote(dossier, numero->first, numero->second);
    while (!provisoire.MettreEnPlace(cible) && QFileInfo::exists(cible));
    if (!provisoire.Fichier.fileName().isEmpty()) {
      Erreur = Utf8("Impossible d'écrire ") + QDir::toNativeSeparators(cible);
      return toutDefaire();
    }
    ecrites << cible;
    Restaurees << QDir::toNativeSeparators(cible);
  }
  if (Restaurees.isEmpty()) {
    Erreur = rien;
    return false;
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
  std::map<int, QString> echecs;
  if (Archive) {
    reussi = CompacterFichierZip(choix.Cible, choix.Source, progression, erreur);
  } else {
    TPlaceRestauration defautPlace;
    reussi = RestaurerBases(choix, Place != nullptr ? *Place : defautPlace, progression, restaurees, echecs, erreur);
  }
  fiche.hide();
  // The bases not restored come first, in the archive's order, each with its reason.
  QString nonRecuperees;
  for (const auto& [index, raison] : echecs) nonRecuperees += raison + QLatin1Char('\n');
  if (!reussi) {
    // What was restored before the failure is named too.
    if (!restaurees.isEmpty())
      erreur += QLatin1Char('\n') + Utf8("Déjà récupérées : ") + restaurees.join(QStringLiteral(", ")) + QLatin1Char('.');
    AfficherMessage(true, nonRecuperees + erreur, QString(), GenreAlerte, Boutons({BoutonOK}));
  } else if (Archive) {
    AfficherMessage(true,
                    Traduire("EcnZipBaseArchivee", Utf8("La base a été archivée dans le fichier ")) +
                        QDir::toNativeSeparators(choix.Cible) + QLatin1Char('.'),
                    QString(), GenreInformation, Boutons({BoutonOK}));
  } else if (restaurees.size() > 1) {
    AfficherMessage(true,
                    nonRecuperees + Utf8("Les ") + QString::number(restaurees.size()) +
                        Utf8(" bases de l'archive ont été récupérées dans les fichiers :\n") +
                        restaurees.join(QLatin1Char('\n')),
                    QString(), GenreInformation, Boutons({BoutonOK}));
  } else if (AfficherMessage(true,
                             nonRecuperees +
                                 Traduire("EcnZipBaseRecuperee", Utf8("La base a été récupérée dans le fichier ")) +
                                 restaurees.first() +
                                 Traduire("EcnZipOuvrirBaseRecuperee", Utf8(".\nVoulez-vous l'ouvrir ?")),
                             QString(), GenreConfirmation, Boutons({BoutonOui, BoutonNon})) == mrYes) {
    return QDir::fromNativeSeparators(restaurees.first());
  }
  return QString();
}
