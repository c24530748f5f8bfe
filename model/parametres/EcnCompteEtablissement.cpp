/*
 * Keeps a small table of accounts in memory and mirrors it in one file. ChargerComptes fills the
 * table at start-up, and a password change edits the record and goes back to disk through
 * SauverComptes and EcrireTableComptes. CompteEtablissement points at the table's current record,
 * which lookups and walks overwrite, and StatutTable tells how the last table call ended. Code
 * that must not disturb a caller therefore notes the record number first and returns to it. The
 * password given at the entry is held beside the table and is dropped with it.
 */
#include "EcnCompteEtablissement.h"

#include "Interaction.h"
#include "KalShell.h"
#include "ParamRegistre.h"
#include "TableInd.h"

#include <QFile>
#include <QSaveFile>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

TypeCompteEtablissement* CompteEtablissement = nullptr;

namespace {

// The file: "ECPT", a 32-bit record count, then the records of 54 bytes.
constexpr char Signature[4] = {'E', 'C', 'P', 'T'};
// The account file's path, written to the settings once the file exists, so that its loss is
// not taken for a first start.
const QString ValeurFichierComptes = QStringLiteral("Compte Etablissement");

std::optional<std::string> MotDePasseEntree;

void AjouterCompteParDefaut() {
  std::memset(static_cast<void*>(CompteEtablissement), 0, sizeof(TypeCompteEtablissement));
  CompteEtablissement->Nom.Affecter(std::string_view("Administrateur"));
  CompteEtablissement->Cle.Affecter(CleCompteEtablissement);
  CompteEtablissement->Genre = 0;
  CoderMotDePasse(MotDePasseVide, CompteEtablissement->MotDePasse);
  AjouterEnregistrement(CompteEtablissement);
}

void SignalerCompte(const QString& Texte) {
  AfficherMessage(true, Texte, QString(), GenreAlerte, Boutons({BoutonOK}));
}

}  // namespace

void DetruireTableComptes() {
  // Runs even when there is no table. As CreerTableComptes starts here, loading the accounts also
  // forgets the entry password, so RetenirMotDePasseEntree has to come after the load.
  MotDePasseEntree.reset();
  if (CompteEtablissement == nullptr) return;
  DetruireTable(CompteEtablissement);
  CompteEtablissement = nullptr;
}

void CreerTableComptes() {
  DetruireTableComptes();
  // Index 1, on the key alone, serves AllerCompteEtablissement; index 2 orders by Genre, then key.
  CreerTable(CompteEtablissement, 0, 2);
  DefinirIndex(CompteEtablissement, 1, 1, true);
  DefinirCle(CompteEtablissement, 1, 1, &CompteEtablissement->Cle, sizeof(ChaineCourte<3>), ComparaisonString);
  DefinirIndex(CompteEtablissement, 2, 2, false);
  DefinirCle(CompteEtablissement, 2, 1, &CompteEtablissement->Genre, 1, ComparaisonCaracteres);
  DefinirCle(CompteEtablissement, 2, 2, &CompteEtablissement->Cle, sizeof(ChaineCourte<3>), ComparaisonString);
}

void LireTableComptes(TFluxLecture& Source, int32_t n) {
  CreerTableComptes();
  for (int32_t i = 0; i < n; ++i) {
    // Each record is checked in a local copy, so that a bad string length throws before anything
    // reaches the table's own record. The records added before the throw stay; ChargerComptes then
    // starts again with an empty table.
    TypeCompteEtablissement r;
    Source.Lire(&r, sizeof r);
    if (!r.Nom.EstValide() || !r.Cle.EstValide()) throw EReadVekError("Longueur de chaîne invalide");
    if (r.Cle.Longueur == 0) continue;
    std::memcpy(static_cast<void*>(CompteEtablissement), &r, sizeof r);
    AjouterEnregistrement(CompteEtablissement);
  }
  // Also the way a first start gets its account: n is 0 there, so the loop reads nothing.
  if (NombreEnregistrements(CompteEtablissement) == 0) AjouterCompteParDefaut();
}

void EcrireTableComptes(TFluxEcriture& Destination) {
  // Record numbers start at 1, so 0 means that no record was current and there is no place to
  // return to.
  const uint32_t courant = NumeroEnregistrement(CompteEtablissement);
  const uint32_t n = NombreEnregistrements(CompteEtablissement);
  for (uint32_t i = 1; i <= n; ++i) {
    AllerAEnregistrement(CompteEtablissement, i);
    if (StatutTable > 0) Destination.Ecrire(CompteEtablissement, sizeof(TypeCompteEtablissement));
  }
  if (courant != 0) AllerAEnregistrement(CompteEtablissement, courant);
}

bool AllerCompteEtablissement() {
  if (CompteEtablissement == nullptr) return false;
  // ChercherCle takes the key it looks for from the record itself, hence the clearing and the
  // assignment before the call.
  std::memset(static_cast<void*>(CompteEtablissement), 0, sizeof(TypeCompteEtablissement));
  CompteEtablissement->Cle.Affecter(CleCompteEtablissement);
  ChercherCle(CompteEtablissement, 1);
  return StatutTable == StatutTrouve;
}

bool ChangerMotDePasseEtablissement(const TypeMotDePasseCode& Bloc) {
  if (!AllerCompteEtablissement()) return false;
  // Copied before it is overwritten, since the change is made in the table first and then on disk.
  // If either step fails, the account is looked up again and this copy put back, so that table and
  // file still agree.
  const TypeMotDePasseCode ancien = CompteEtablissement->MotDePasse;
  CompteEtablissement->MotDePasse = Bloc;
  ModifierEnregistrement(CompteEtablissement);
  if (StatutTable >= 0 && SauverComptes()) return true;
  // The installation keeps its password.
  AllerCompteEtablissement();
  CompteEtablissement->MotDePasse = ancien;
  ModifierEnregistrement(CompteEtablissement);
  return false;
}

void RetenirMotDePasseEntree(std::string_view MotDePasse) { MotDePasseEntree = std::string(MotDePasse); }

void OublierMotDePasseEntree() { MotDePasseEntree.reset(); }

bool BlocDuMotDePasseEntree(const TypeMotDePasseCode& Bloc) {
  if (!MotDePasseEntree) return false;
  // An empty password is checked as MotDePasseVide, the value the default account is coded from.
  // This differs from the unset optional above, where nothing is known and no block matches.
  if (MotDePasseEntree->empty()) return Bloc == TypeMotDePasseCode{} || VerifierMotDePasse(MotDePasseVide, Bloc);
  return VerifierMotDePasse(*MotDePasseEntree, Bloc);
}

void LireMotDePasseEtablissementCompte(TypeMotDePasseCode& Bloc) {
  const uint32_t courant = CompteEtablissement != nullptr ? NumeroEnregistrement(CompteEtablissement) : 0;
  if (AllerCompteEtablissement()) {
    Bloc = CompteEtablissement->MotDePasse;
  } else {
    // Without an account, bases are neither given an establishment password nor recognised
    // by one: a base that has one then asks for it.
    CoderMotDePasse(MotDePasseVide, Bloc);
  }
  if (CompteEtablissement == nullptr) return;
  // Puts the caller's record back. If none was current, the record is cleared so that the account
  // just read does not stay in it.
  if (courant != 0)
    AllerAEnregistrement(CompteEtablissement, courant);
  else
    std::memset(static_cast<void*>(CompteEtablissement), 0, sizeof(TypeCompteEtablissement));
}

QString NomFichierComptes() { return RepertoireProgramme() + QStringLiteral("/Etablissement.cpt"); }

void ChargerComptes() {
  const QString chemin = NomFichierComptes();
  QString existait;
  LireParametreSession(ValeurFichierComptes, existait);
  QFile fichier(chemin);
  if (!fichier.exists() && existait != chemin) {
    // An empty stream is enough: with a count of 0 it is never read.
    TFluxLecture vide(nullptr, 0);
    LireTableComptes(vide, 0);
    SauverComptes();
    return;
  }
  bool lu = false;
  if (fichier.open(QIODevice::ReadOnly)) {
    const QByteArray octets = fichier.readAll();
    TFluxLecture flux(reinterpret_cast<const uint8_t*>(octets.constData()), static_cast<std::size_t>(octets.size()));
    try {
      char signature[4];
      flux.Lire(signature, sizeof signature);
      const uint32_t n = flux.LireCardinal();
      // The length must match exactly: a count of 2 needs 108 bytes after the header, no more and
      // no less. A cut or lengthened file is thus refused before the present table is destroyed.
      if (std::memcmp(signature, Signature, sizeof Signature) == 0 &&
          flux.Restant() == static_cast<std::size_t>(n) * sizeof(TypeCompteEtablissement)) {
        LireTableComptes(flux, static_cast<int32_t>(n));
        lu = true;
      }
    } catch (const EReadVekError&) {
    }
  }
  if (lu) return;
  // No default account here: that would silently remove the establishment password.
  CreerTableComptes();
  SignalerCompte(QStringLiteral("Le compte de l'établissement est illisible ou introuvable (") + chemin +
                 QStringLiteral(") : l'entrée en tant que chef d'établissement est impossible."));
}

bool SauverComptes() {
  if (CompteEtablissement == nullptr) return false;
  const QString chemin = NomFichierComptes();
  QSaveFile fichier(chemin);
  bool ecrit = false;
  if (fichier.open(QIODevice::WriteOnly)) {
    try {
      TFluxEcriture flux(fichier);
      flux.Ecrire(Signature, sizeof Signature);
      flux.EcrireCardinal(NombreEnregistrements(CompteEtablissement));
      EcrireTableComptes(flux);
      flux.Vider();
      // The permissions are set on the temporary file, before commit gives it the final name, so
      // the account file does not appear with wider ones. Until commit succeeds the previous file
      // stays in place.
      ecrit = fichier.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) && fichier.commit();
    } catch (const EErreurEcriture&) {
      fichier.cancelWriting();
    }
  }
  if (!ecrit) {
    SignalerCompte(QStringLiteral("Le compte de l'établissement n'a pas pu être enregistré (") + chemin +
                   QStringLiteral(")."));
    return false;
  }
  // Written only after the commit, so that a failed first save is not later reported as a lost
  // file.
  EcrireParametreSession(ValeurFichierComptes, chemin);
  return true;
}
