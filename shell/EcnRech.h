// Searching a folder tree for bases, teacher copies, backups and automatic saves: the dialog
// that walks the folders level by level, lists what it finds and opens, renames or deletes it.
#pragma once

#include "ChaineCourte.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QComboBox;
class QFileIconProvider;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TVekSpeedButton;

#pragma pack(push, 1)
struct TypeFichierTrouve {
  ChaineCourte<255> Nom;      // index 1
  ChaineCourte<255> Dossier;  // index 2
  int32_t Taille;             // index 3
  int32_t Date;               // index 4: seconds since 1970
};
#pragma pack(pop)
static_assert(sizeof(TypeFichierTrouve) == 520);

// The results of the running dialog; nil outside a search.
extern TypeFichierTrouve* TableRechercheFichiers;

// The pattern given the ending of kind 0 to 5 (".kal", ".tut", ".kal.bak", ".kal.tmp", ".bak", ".tmp").
QString MotifDuGenre(const QString& Motif, int Genre);
// A pattern without "." is searched with ".kal".
QString MotifRecherche(const QString& Motif);
// Below 1,024 bytes the number of bytes, otherwise the kilobytes plus one and " Ko".
QString TexteTailleFichier(int64_t Octets);
// "a.b.c" from the header of a base file; empty when the file is shorter than its header.
QString VersionFichierBase(const QString& Chemin);
// The open base, its backups, automatic save, temporary and side files.
bool FichierDeLaBaseOuverte(const QString& Chemin);
// Where a search can start: the home folder, "/" and the mounted volumes.
QStringList RacinesRecherche();

class TRechercheFichiers : public QDialog {
 public:
  explicit TRechercheFichiers(QWidget* Parent = nullptr);
  ~TRechercheFichiers() override;

  QComboBox* ComboRech;
  QLineEdit* EditNom;
  QComboBox* Lecteur;  // the root folder
  QPushButton* Rechercher;
  QPushButton* Arreter;
  QLabel* PanelTrouve;
  QTreeWidget* ListeRecherche;
  TVekSpeedButton* OuvrirFichier;  // never takes the focus from the list
  QPushButton* Annuler;
  QStringList List1, List2;  // the two folder queues
  bool RechercheArretee = false;
  int FichiersTrouves = 0, DossiersParcourus = 0;
  QString TitreRecherche;

  void RechercherClick();
  void ArreterClick();
  void ComboRechChange(int Index);
  void EditNomChange();
  void EditNomClick();
  void LecteurChange();
  void ListeRechercheClick();
  void ListeRechercheColumnClick(int Colonne);
  void SupprimerSelection();  // Delete key
  void ListeRechercheEdited(QTreeWidgetItem* Item);
  void OuvrirFichierClick();

  void RechercheGenerale(const QString& Racine);
  void RechercheVek(const QString& Dossier);
  void AfficheLeTitre();
  bool RechercheEnCours() const { return EnCours; }
  // The full path of an item.
  static QString CheminElement(const QTreeWidgetItem* Item);

 protected:
  void reject() override;
  bool eventFilter(QObject* Objet, QEvent* Evenement) override;

 private:
  struct Trouve {
    QString Nom, Dossier;
    int64_t Taille;
    qint64 Date;
  };
  void AjouterUnFichierALaListe(const QString& Dossier, const QString& Nom);
  void AjouterElement(const Trouve& t);
  void MontrerCompte(bool Fin);
  QStringList SousDossiers(const QString& Dossier);
  QFileIconProvider* Icones;  // the system's icons of the files
  std::vector<Trouve> Trouves;  // record n is Trouves[n - 1]: the names as the system gives them
  bool EnCours = false;
  bool Reconstruction = false;
};

// The dialog shown modally, released afterwards.
void AfficherRechercheFichiers();
