/*
 * Builds a new base from a VEK timetable file, or from a zip archive holding one.
 * ConstruireBaseDepuisVek checks the header while the open base is untouched, reads the file into
 * memory, replaces the base and runs LireBaseVek. That function reads the header and then the
 * sections in file order, adding teachers, classes, groups and subjects to the base as it goes and
 * keeping in working tables which base record each file number became. Levels and services come
 * last, since they need numbers from several sections. A refusal is an exception, which
 * ConstruireBaseDepuisVek turns into a message.
 */
#include "KalTransfertVek.h"

#include "Chaines.h"
#include "Compactage.h"
#include "Interaction.h"
#include "KalCivilite.h"
#include "KalClasse.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalJourFerie.h"
#include "KalMatiere.h"
#include "KalMotifDAbsence.h"
#include "KalNiveau.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalRelationGroupeClasse.h"
#include "KalService.h"
#include "KalShell.h"
#include "TableInd.h"
#include "Traduc.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

// Rows are numbered from 1 in file order, and the file's records refer to resources by these
// numbers, so a row is added even when nothing was created in the base for it.
TypeRessourceVek* TableRessourcesVek = nullptr;
TypeRegroupementVek* TableRegroupementsVek = nullptr;
TypeCoursVek* TableCoursVek = nullptr;
TypeLienCoursVek* TableLiensCoursVek = nullptr;
TypeLienRessourcesVek* TableLiensRessourcesVek = nullptr;
// Courses that could become services, and those that did; both go back to zero at the start of
// CreerServicesDepuisCours.
uint32_t CoursVekComptes = 0;
uint32_t CoursVekConvertis = 0;

namespace {

// Sets the global failure flag before throwing; ConstruireBaseDepuisVek puts the flag back if the
// open base was not yet touched.
[[noreturn]] void Refuser(const char* Raison) {
  EchecChargement = true;
  throw EReadVekError(std::string("Lecture impossible : ") + Raison);
}

template <class T>
void Detruire(T*& Table) {
  DetruireTable(Table);
  Table = nullptr;
}

// Each index is declared with its number of parts before those parts are tied to fields. Tables
// whose rows are referred to by number have no unique index: a refused duplicate would shift the
// number of each row after it.
void CreerTablesVek() {
  CreerTable(TableRessourcesVek, 0, 0);
  CreerTable(TableRegroupementsVek, 0, 1);
  // Not unique: a repeated grouping must keep its number.
  DefinirIndex(TableRegroupementsVek, 1, 2, false);
  DefinirCle(TableRegroupementsVek, 1, 1, &TableRegroupementsVek->Classe, 4, ComparaisonCardinaux);
  DefinirCle(TableRegroupementsVek, 1, 2, &TableRegroupementsVek->Nom, sizeof TableRegroupementsVek->Nom,
             ComparaisonString);
  CreerTable(TableCoursVek, 0, 1);
  DefinirIndex(TableCoursVek, 1, 3, false);
  DefinirCle(TableCoursVek, 1, 1, &TableCoursVek->Type, 1, ComparaisonCaracteres);
  DefinirCle(TableCoursVek, 1, 2, &TableCoursVek->Exclusion, 1, ComparaisonCaracteres);
  DefinirCle(TableCoursVek, 1, 3, &TableCoursVek->Valeur, 4, ComparaisonCardinaux);
  CreerTable(TableLiensCoursVek, 0, 2);
  // Unique on resource and course, without the role: a resource linked twice to one course is kept
  // once, even under two roles.
  DefinirIndex(TableLiensCoursVek, 1, 2, true);
  DefinirCle(TableLiensCoursVek, 1, 1, &TableLiensCoursVek->Ressource, 4, ComparaisonCardinaux);
  DefinirCle(TableLiensCoursVek, 1, 2, &TableLiensCoursVek->Cours, 4, ComparaisonCardinaux);
  DefinirIndex(TableLiensCoursVek, 2, 3, true);
  DefinirCle(TableLiensCoursVek, 2, 1, &TableLiensCoursVek->Cours, 4, ComparaisonCardinaux);
  DefinirCle(TableLiensCoursVek, 2, 2, &TableLiensCoursVek->Role, 1, ComparaisonCaracteres);
  DefinirCle(TableLiensCoursVek, 2, 3, &TableLiensCoursVek->Ressource, 4, ComparaisonCardinaux);
  CreerTable(TableLiensRessourcesVek, 0, 2);
  DefinirIndex(TableLiensRessourcesVek, 1, 4, true);
  DefinirCle(TableLiensRessourcesVek, 1, 1, &TableLiensRessourcesVek->Genre1, 1, ComparaisonCaracteres);
  DefinirCle(TableLiensRessourcesVek, 1, 2, &TableLiensRessourcesVek->Ressource1, 4, ComparaisonCardinaux);
  DefinirCle(TableLiensRessourcesVek, 1, 3, &TableLiensRessourcesVek->Genre2, 1, ComparaisonCaracteres);
  DefinirCle(TableLiensRessourcesVek, 1, 4, &TableLiensRessourcesVek->Ressource2, 4, ComparaisonCardinaux);
  // The same four fields from the other end, to find links by their second resource. Index 1
  // already keeps them unique.
  DefinirIndex(TableLiensRessourcesVek, 2, 4, false);
  DefinirCle(TableLiensRessourcesVek, 2, 1, &TableLiensRessourcesVek->Genre2, 1, ComparaisonCaracteres);
  DefinirCle(TableLiensRessourcesVek, 2, 2, &TableLiensRessourcesVek->Ressource2, 4, ComparaisonCardinaux);
  DefinirCle(TableLiensRessourcesVek, 2, 3, &TableLiensRessourcesVek->Genre1, 1, ComparaisonCaracteres);
  DefinirCle(TableLiensRessourcesVek, 2, 4, &TableLiensRessourcesVek->Ressource1, 4, ComparaisonCardinaux);
}

void DetruireTablesVek() {
  Detruire(TableRessourcesVek);
  Detruire(TableRegroupementsVek);
  Detruire(TableCoursVek);
  Detruire(TableLiensCoursVek);
  Detruire(TableLiensRessourcesVek);
}

// The working tables for one read, freed on every path.
struct GardeTablesVek {
  GardeTablesVek() { CreerTablesVek(); }
  ~GardeTablesVek() { DetruireTablesVek(); }
};

// One record read whole; its fields are taken by offset, never past its end.
class Enregistrement {
 public:
  // All Taille bytes are taken from the stream at once, so the next read starts in the right place
  // whichever fields are used.
  Enregistrement(TFluxLecture& Flux, std::size_t Taille) : Octets(Taille) { Flux.Lire(Octets.data(), Taille); }
  uint8_t Octet(std::size_t Decalage) const { return Decalage < Octets.size() ? Octets[Decalage] : 0; }
  // memcpy is used because file offsets need not be aligned. A field that does not fit whole reads
  // as 0: in a 24-byte record, offset 20 is the last that gives a value.
  uint32_t Cardinal(std::size_t Decalage) const {
    uint32_t v = 0;
    if (Decalage + 4 <= Octets.size()) std::memcpy(&v, Octets.data() + Decalage, 4);
    return v;
  }
  double Reel(std::size_t Decalage) const {
    double v = 0;
    if (Decalage + 8 <= Octets.size()) std::memcpy(&v, Octets.data() + Decalage, 8);
    return v;
  }
  // A length byte then the characters; the length bounded by the capacity and the record.
  std::string_view Chaine(std::size_t Decalage, std::size_t Capacite) const {
    // For a length byte of 200 and a Capacite of 30, n is 30. The view points into Octets, so the
    // text must be copied before the record goes out of scope.
    if (Decalage >= Octets.size()) return {};
    std::size_t n = std::min<std::size_t>({Octets[Decalage], Capacite, Octets.size() - Decalage - 1});
    return std::string_view(reinterpret_cast<const char*>(Octets.data() + Decalage + 1), n);
  }

 private:
  std::vector<uint8_t> Octets;
};

// Counts bytes, not letters; a shorter text comes back unchanged.
std::string_view Couper(std::string_view Texte, std::size_t Longueur) { return Texte.substr(0, Longueur); }

// A later part counts only when the earlier ones are equal: 7.0.0 is at least 6.1.2 although its
// middle number is lower.
bool VersionAuMoins(const ContexteLectureVek& C, uint16_t Majeure, uint16_t Mineure, uint16_t Revision) {
  if (C.Majeure != Majeure) return C.Majeure > Majeure;
  if (C.Mineure != Mineure) return C.Mineure > Mineure;
  return C.Revision >= Revision;
}

// Refuses NaN and infinities as well as dates out of range; both bounds are accepted.
bool DateValide(double D) { return std::isfinite(D) && D >= -657434.0 && D <= 2958465.0; }

// What the sections need of each other while the file is read.
struct EtatLecture {
  // This list and the next hold 0 where the base refused the entry, so that the positions after it
  // still match the file's.
  std::vector<uint32_t> Matieres;  // file subject k (from 1) -> base record
  std::vector<uint32_t> Niveaux;   // file level k (from 0) -> base record
  std::vector<std::pair<uint32_t, uint32_t>> NiveauxClasses;  // class record, file level index
};

// The first word and the version.
void ControlerVersionVek(ContexteLectureVek& C) {
  TFluxLecture& f = *C.Flux;
  // The stream must be at the start of the file. The length is tested first so that an empty file
  // gets this message too.
  if (f.Restant() < 2 || f.LireMot() != 0xFFFF) Refuser("Ce n'est pas un fichier VEK");
  f.Sauter(2);
  // With the 2 bytes of the first word and the 2 skipped, this makes 68, the length
  // ConstruireBaseDepuisVek reads for its first check.
  uint8_t bloc[64];
  f.Lire(bloc, sizeof bloc);
  // Low byte first: the bytes 2C 01 give 300.
  auto mot = [&bloc](int o) { return static_cast<uint16_t>(bloc[o] | (bloc[o + 1] << 8)); };
  C.Majeure = mot(0);
  C.Mineure = mot(2);
  C.Revision = mot(4);
  const uint32_t parJour = mot(8);
  C.Jours = mot(10);
  // Slots in the whole timetable: 10 a day over 5 days give 50. At 8 bytes a slot, a grid then
  // takes 400 bytes.
  C.Creneaux = parJour * C.Jours;
  // 6.1.0 and 7.0.0 are both accepted; 6.0.20 and 7.0.1 are not.
  if (!VersionAuMoins(C, 6, 1, 0) || VersionAuMoins(C, 7, 0, 1)) {
    EchecChargement = true;
    throw EReadVekError(Utf8("Lecture impossible : Eskolan lit uniquement des bases VEK de la version 6.1.0 à la version ")
                            .append(QStringLiteral("7.0.0"))
                            .toStdString());
  }
}

void LireEnteteVek(ContexteLectureVek& C) {
  ControlerVersionVek(C);
  TFluxLecture& f = *C.Flux;
  f.Sauter(256);
  if (VersionAuMoins(C, 6, 0, 20)) f.Sauter(4);
  if (VersionAuMoins(C, 7, 0, 0)) f.Sauter(4);
  f.Sauter(16);
  uint8_t demi[14];
  // The day's single flag is stored for both its half-days: day j fills entries 2j and 2j + 1.
  for (int j = 0; j < 7; ++j) {
    const uint8_t b = f.LireOctet() != 0 ? 1 : 0;
    demi[2 * j] = demi[2 * j + 1] = b;
  }
  const double debut = f.LireReel();
  uint8_t nom[256];
  f.Lire(nom, sizeof nom);
  uint8_t matins[8], apresMidis[8];
  f.Lire(matins, 8);
  f.Lire(apresMidis, 8);
  // Timetable day i goes to the i-th open week day; days beyond the open ones, or past the
  // eight flag pairs, have nowhere to go.
  uint8_t final[14];
  std::memcpy(final, demi, sizeof final);
  uint32_t jour = 0;
  // If the third week day is closed, timetable day 2 (counted from 0) passes over it and fills
  // entries 6 and 7, those of the fourth. Open days left without a timetable day keep the flag
  // copied from demi.
  for (int j = 0; j < 7 && jour < C.Jours && jour < 8; ++j) {
    if (demi[2 * j] == 0) continue;
    final[2 * j] = matins[jour] != 0 ? 1 : 0;
    final[2 * j + 1] = apresMidis[jour] != 0 ? 1 : 0;
    ++jour;
  }
  f.Sauter(4 + 52 + 2 + 2 + 4 + 7 + 4);
  // The globals are written only after the last read of the header, so a failure while reading it
  // leaves them as they were.
  std::memcpy(DemiJourneesOuvrees, final, sizeof final);
  // An invalid start date is passed over and DebutAnneeScolaire keeps its value; the period dates
  // are recomputed only after a new one is set.
  if (DateValide(debut)) {
    DebutAnneeScolaire = debut;
    CalculerDatesPeriodes();
  }
  NomEtablissement.Affecter(std::string_view(reinterpret_cast<const char*>(nom + 1), std::min<std::size_t>(nom[0], 255)));
}

// Checks that n records of Taille bytes (plus a grid each when AvecGrille) fit in what is left.
void VerifierSection(const ContexteLectureVek& C, uint32_t n, std::size_t Taille, bool AvecGrille) {
  const uint64_t grille = AvecGrille ? static_cast<uint64_t>(C.Creneaux) * 8 : 0;
  const uint64_t parEnregistrement = Taille + grille;
  // Dividing avoids the overflow that n times the size could give. With 100 bytes left and records
  // of 24, 100 / 24 is 4: four pass, five are refused. Nothing is read here, so the stream does
  // not move.
  if (n != 0 && parEnregistrement != 0 && n > C.Flux->Restant() / parEnregistrement) Refuser("fichier tronqué");
}

void SauterGrille(const ContexteLectureVek& C) {
  // The size is worked out and tested in 64 bits, before the cast to size_t could cut it on a
  // 32-bit platform.
  const uint64_t octets = static_cast<uint64_t>(C.Creneaux) * 8;
  if (octets > C.Flux->Restant()) Refuser("fichier tronqué");
  C.Flux->Sauter(static_cast<std::size_t>(octets));
}

// Turns a file resource number into its base record and kind. An unknown number gives 0 and
// RessourceAutre. A known one can give its true kind with record 0 when nothing was created for
// it, so the kind alone does not prove that a record exists.
uint32_t Ressource(uint32_t Numero, uint8_t& Genre) {
  Genre = RessourceAutre;
  if (Numero == 0 || Numero > NombreEnregistrements(TableRessourcesVek)) return 0;
  const auto* r = static_cast<const TypeRessourceVek*>(EnregistrementStocke(TableRessourcesVek, Numero));
  if (r == nullptr) return 0;
  Genre = r->Genre;
  return r->Enregistrement;
}

// The base class of a resource: a class itself, or a part through the class of its grouping.
uint32_t ClasseDeRessource(uint32_t Numero) {
  // Example: resource 12 is a part of grouping 3, whose Classe is resource 5, a class stored as
  // base record 2; the result is 2. A break anywhere in the chain gives 0.
  uint8_t genre = 0;
  const uint32_t base = Ressource(Numero, genre);
  if (genre == RessourceClasse) return base;
  if (genre != RessourcePartie) return 0;
  // Ressource has just found the kind in this same row, so the row exists.
  const auto* r = static_cast<const TypeRessourceVek*>(EnregistrementStocke(TableRessourcesVek, Numero));
  const uint32_t g = r->Regroupement;
  if (g == 0 || g > NombreEnregistrements(TableRegroupementsVek)) return 0;
  const auto* rg = static_cast<const TypeRegroupementVek*>(EnregistrementStocke(TableRegroupementsVek, g));
  if (rg == nullptr) return 0;
  const uint32_t base2 = Ressource(rg->Classe, genre);
  return genre == RessourceClasse ? base2 : 0;
}

// Adds teachers, groups and classes to the base; other kinds get only a working row, with record
// 0. The two layouts are first brought into common variables: v76 is the civility of a teacher or
// the level index of a class, v80 the resource number of a class's main teacher.
void LireRessources(ContexteLectureVek& C, uint32_t n, EtatLecture& Etat) {
  const bool recent = VersionAuMoins(C, 7, 0, 0);
  const std::size_t taille = recent ? 144 : 104;
  VerifierSection(C, n, taille, true);
  for (uint32_t i = 0; i < n; ++i) {
    Enregistrement e(*C.Flux, taille);
    SauterGrille(C);
    std::string_view nom;
    // present starts at 1 so that kinds of the old layout read without this field count as
    // present; a teacher with another value is not created.
    uint32_t regroupement = 0, present = 1, v76 = 0, v80 = 0;
    uint8_t genre = 0;
    if (recent) {
      nom = e.Chaine(0, 30);
      regroupement = e.Cardinal(32);
      present = e.Cardinal(60);
      genre = e.Octet(72);
      v76 = e.Cardinal(76);
      v80 = e.Cardinal(80);
    } else {
      nom = e.Chaine(0, 19);
      regroupement = e.Cardinal(20);
      genre = e.Octet(56);
      // Before 7.0.0 the same bytes change meaning with the kind: offset 60 holds present for kind
      // 4 but v76 for kinds 0 to 3.
      if (genre == 0 || genre == 2 || genre == 3) {
        v76 = e.Cardinal(60);
        v80 = e.Cardinal(64);
      } else if (genre == 1) {
        v76 = e.Cardinal(60);
      } else if (genre == 4) {
        present = e.Cardinal(60);
        v76 = e.Cardinal(64);
      }
    }
    uint32_t cree = 0;
    if (genre == RessourceProfesseur && present == 1) {
      TypeProfesseur p;
      ViderProfesseur(p);
      p.Nom = Couper(nom, 16);
      // A civility beyond the known ones becomes 0.
      p.Civilite = v76 <= NombreCivilites() ? v76 : 0;
      if (AjouterProfesseur(p)) cree = NumeroEnregistrement(TableProfesseurs);
    } else if (genre == RessourceGroupe) {
      TypeGroupe g;
      ViderGroupe(g);
      g.Nom = Couper(nom, 16);
      if (AjouterGroupe(g)) cree = NumeroEnregistrement(TableGroupes);
    } else if (genre == RessourceClasse) {
      TypeClasse c;
      ViderClasse(c);
      c.Nom = Couper(nom, 16);
      uint8_t g = 0;
      // Only resources earlier in the file are in the table at this point; a number that leads to
      // no teacher among them leaves the class without a main teacher.
      const uint32_t principal = Ressource(v80, g);
      c.ProfesseurPrincipal = g == RessourceProfesseur ? principal : 0;
      // The level is given once the levels are read.
      c.Niveau = 0;
      if (AjouterClasse(c)) {
        cree = NumeroEnregistrement(TableClasses);
        Etat.NiveauxClasses.emplace_back(cree, v76);
      }
    }
    // The table's record is filled in place and reused for each addition, so it is cleared to keep
    // out what the last one left.
    std::memset(static_cast<void*>(TableRessourcesVek), 0, sizeof(TypeRessourceVek));
    TableRessourcesVek->Nom = Couper(nom, 30);
    TableRessourcesVek->Regroupement = regroupement;
    TableRessourcesVek->Enregistrement = cree;
    TableRessourcesVek->Genre = genre;
    AjouterEnregistrement(TableRessourcesVek);
  }
}

void LireRegroupements(ContexteLectureVek& C, uint32_t n) {
  VerifierSection(C, n, 24, false);
  for (uint32_t i = 0; i < n; ++i) {
    Enregistrement e(*C.Flux, 24);
    std::memset(static_cast<void*>(TableRegroupementsVek), 0, sizeof(TypeRegroupementVek));
    TableRegroupementsVek->Nom = e.Chaine(0, 12);
    // This is a resource number, not a base record; it is translated through Ressource when a
    // class is looked for.
    TableRegroupementsVek->Classe = e.Cardinal(16);
    // Groupings are referred to by their order in the file: a duplicate keeps its place.
    AjouterEnregistrement(TableRegroupementsVek);
  }
}

void LireMatieres(ContexteLectureVek& C, uint32_t n, EtatLecture& Etat) {
  const bool recent = VersionAuMoins(C, 7, 0, 0);
  const std::size_t taille = recent ? 84 : 64;
  VerifierSection(C, n, taille, false);
  for (uint32_t i = 0; i < n; ++i) {
    Enregistrement e(*C.Flux, taille);
    ViderMatiere(*TableMatieres);
    TableMatieres->Code = e.Chaine(0, 6);
    // The code takes 7 bytes with its length byte, so the label starts at 7. From 7.0.0 it may
    // hold 30 characters in the file, of which 20 are kept.
    TableMatieres->Libelle = Couper(e.Chaine(7, recent ? 30 : 12), 20);
    TableMatieres->Extraite = 1;
    const bool ajoutee = AjouterMatiere(e.Cardinal(recent ? 48 : 28), true);
    // One entry is pushed for each record, whatever the outcome: file subject k is at index k - 1.
    Etat.Matieres.push_back(ajoutee ? NumeroEnregistrement(TableMatieres) : 0);
  }
}

void LireCours(ContexteLectureVek& C, uint32_t n) {
  const bool recent = VersionAuMoins(C, 7, 0, 0);
  const std::size_t taille = recent ? 172 : 168;
  // Only courses of type 0 are followed by a grid, so grids cannot be counted in advance;
  // SauterGrille checks each one.
  VerifierSection(C, n, taille, false);
  for (uint32_t i = 0; i < n; ++i) {
    Enregistrement e(*C.Flux, taille);
    std::memset(static_cast<void*>(TableCoursVek), 0, sizeof(TypeCoursVek));
    TableCoursVek->Type = e.Octet(0);
    TableCoursVek->Exclusion = e.Octet(recent ? 137 : 133);
    TableCoursVek->Valeur = e.Cardinal(recent ? 140 : 136);
    TableCoursVek->Matiere = e.Cardinal(recent ? 148 : 144);
    if (TableCoursVek->Type == 0) SauterGrille(C);
    AjouterEnregistrement(TableCoursVek);
  }
}

void LireLiensCours(ContexteLectureVek& C, uint32_t n) {
  VerifierSection(C, n, 44, false);
  for (uint32_t i = 0; i < n; ++i) {
    Enregistrement e(*C.Flux, 44);
    std::memset(static_cast<void*>(TableLiensCoursVek), 0, sizeof(TypeLienCoursVek));
    TableLiensCoursVek->Ressource = e.Cardinal(0);
    TableLiensCoursVek->Cours = e.Cardinal(4);
    TableLiensCoursVek->Role = e.Octet(12);
    AjouterEnregistrement(TableLiensCoursVek);  // a repeated link is kept once
  }
}

// Besides storing the link, ties a group to a class in the base when the first end is a group and
// the second is not. Both ends are resolved at once, so the resources and groupings must have been
// read before.
void LireLiensRessources(ContexteLectureVek& C, uint32_t n) {
  const bool recent = VersionAuMoins(C, 7, 0, 0);
  const std::size_t taille = recent ? 84 : 60;
  VerifierSection(C, n, taille, false);
  for (uint32_t i = 0; i < n; ++i) {
    Enregistrement e(*C.Flux, taille);
    TypeLienRessourcesVek l{};
    l.Genre1 = e.Octet(5);
    l.Ressource1 = e.Cardinal(8);
    l.Genre2 = e.Octet(recent ? 43 : 29);
    l.Ressource2 = e.Cardinal(recent ? 44 : 32);
    std::memcpy(static_cast<void*>(TableLiensRessourcesVek), &l, sizeof l);
    AjouterEnregistrement(TableLiensRessourcesVek);
    if (l.Genre1 != RessourceGroupe || l.Genre2 == RessourceGroupe) continue;
    uint8_t genre = 0;
    const uint32_t groupe = Ressource(l.Ressource1, genre);
    // The kind written in the link is not enough: the resource itself must be a group for which a
    // base record was created.
    if (genre != RessourceGroupe || groupe == 0) continue;
    uint32_t classe = 0;
    if (l.Genre2 == RessourceClasse) {
      classe = Ressource(l.Ressource2, genre);
      if (genre != RessourceClasse) classe = 0;
    } else {
      // The class of the grouping the resource belongs to.
      const auto* r = l.Ressource2 != 0 && l.Ressource2 <= NombreEnregistrements(TableRessourcesVek)
                          ? static_cast<const TypeRessourceVek*>(EnregistrementStocke(TableRessourcesVek, l.Ressource2))
                          : nullptr;
      // The class is reached in three steps: the resource's row, its grouping, the grouping's
      // class. Two parts of one class therefore lead to the same pair, with one call for each.
      if (r != nullptr && r->Regroupement != 0 && r->Regroupement <= NombreEnregistrements(TableRegroupementsVek)) {
        const auto* rg = static_cast<const TypeRegroupementVek*>(EnregistrementStocke(TableRegroupementsVek, r->Regroupement));
        if (rg != nullptr) {
          classe = Ressource(rg->Classe, genre);
          if (genre != RessourceClasse) classe = 0;
        }
      }
    }
    if (classe != 0) AjouterRelationGroupeClasse(classe, groupe);
  }
}

void LireNiveaux(ContexteLectureVek& C, uint32_t n, EtatLecture& Etat) {
  VerifierSection(C, n, 4, false);
  for (uint32_t i = 0; i < n; ++i) {
    Enregistrement e(*C.Flux, 4);
    ViderNiveau(*TableNiveaux);
    TableNiveaux->Nom = e.Chaine(0, 3);
    Etat.Niveaux.push_back(AjouterNiveau() ? NumeroEnregistrement(TableNiveaux) : 0);
  }
}

void LireMotifs(ContexteLectureVek& C, uint32_t n) {
  VerifierSection(C, n, 32, false);
  for (uint32_t i = 0; i < n; ++i) {
    Enregistrement e(*C.Flux, 32);
    ViderMotifDAbsence(*TableMotifsDAbsence);
    TableMotifsDAbsence->Libelle = e.Chaine(5, 12);
    AjouterMotifDAbsence();
  }
}

void LireJoursFeries(ContexteLectureVek& C, uint32_t n) {
  VerifierSection(C, n, 16, false);
  for (uint32_t i = 0; i < n; ++i) {
    Enregistrement e(*C.Flux, 16);
    const double debut = e.Reel(0), fin = e.Reel(8);
    // The record is already consumed, so passing over a bad entry does not disturb the next. A
    // holiday of one day may have fin equal to debut and is kept.
    if (!DateValide(debut) || !DateValide(fin) || fin < debut) continue;
    ViderJourFerie(*TableJoursFeries);
    TableJoursFeries->Debut = debut;
    TableJoursFeries->Fin = fin;
    AjouterJourFerie();
  }
}

enum class Usage { Aucun, Ressources, Regroupements, Matieres, Cours, LiensCours, LiensRessources, Niveaux, Motifs, JoursFeries };

// Compteur is the section's index among the counts, not its place in the file: counter 11 is the
// second row. The sizes serve only for sections that are skipped; the others take theirs from
// their reader, so a change of size must be made there.
struct SectionVek {
  uint8_t Compteur;
  uint16_t TailleAncienne;  // before 7.0.0
  uint16_t Taille;          // from 7.0.0
  Usage Role;
};

// The sections in file order. Section 25's record grows at 6.1.2 (handled where it is read).
constexpr SectionVek SectionsVek[] = {
    {0, 104, 144, Usage::Ressources}, {11, 24, 24, Usage::Regroupements}, {1, 64, 84, Usage::Matieres},
    {23, 48, 48, Usage::Aucun},       {2, 168, 172, Usage::Cours},        {3, 44, 44, Usage::LiensCours},
    {4, 60, 84, Usage::LiensRessources}, {7, 12, 12, Usage::Aucun},       {8, 40, 48, Usage::Aucun},
    {9, 4, 4, Usage::Aucun},          {21, 31, 31, Usage::Aucun},         {10, 12, 12, Usage::Aucun},
    {12, 20, 24, Usage::Aucun},       {6, 22, 22, Usage::Aucun},          {20, 10, 10, Usage::Aucun},
    {13, 4, 4, Usage::Niveaux},       {14, 8, 8, Usage::Aucun},           {15, 24, 24, Usage::Aucun},
    {16, 32, 32, Usage::Motifs},      {17, 20, 20, Usage::Aucun},         {18, 8, 8, Usage::Aucun},
    {19, 12, 12, Usage::Aucun},       {22, 16, 16, Usage::JoursFeries},   {24, 48, 48, Usage::Aucun},
    {25, 68, 72, Usage::Aucun},       {26, 16, 16, Usage::Aucun},         {27, 28, 28, Usage::Aucun},
    {28, 12, 12, Usage::Aucun},       {29, 16, 16, Usage::Aucun},         {30, 8, 8, Usage::Aucun},
    {31, 12, 12, Usage::Aucun},       {32, 21, 21, Usage::Aucun},         {33, 32, 32, Usage::Aucun},
    {34, 8, 8, Usage::Aucun},         {35, 84, 84, Usage::Aucun},         {36, 56, 56, Usage::Aucun},
    {37, 8, 8, Usage::Aucun},         {38, 21, 21, Usage::Aucun},         {39, 40, 40, Usage::Aucun},
    {40, 20, 20, Usage::Aucun},       {41, 8, 8, Usage::Aucun},           {42, 12, 12, Usage::Aucun},
    {43, 12, 12, Usage::Aucun},       {44, 16, 16, Usage::Aucun},         {45, 8, 8, Usage::Aucun},
    {46, 8, 8, Usage::Aucun},
};
// There are 47 counts for 46 rows: counter 5 has no row.
static_assert(std::size(SectionsVek) == 46);

void LireSectionsVek(ContexteLectureVek& C, EtatLecture& Etat) {
  // Counts absent from an older version stay 0, so its missing sections need no version test:
  // 6.1.0 gives counts 0 to 31, and the rows for counters 32 and above then skip nothing.
  const uint32_t nombreComptes = VersionAuMoins(C, 7, 0, 0) ? 47 : VersionAuMoins(C, 6, 1, 2) ? 33 : 32;
  std::array<uint32_t, 47> comptes{};
  for (uint32_t i = 0; i < nombreComptes; ++i) comptes[i] = C.Flux->LireCardinal();
  C.Flux->Sauter(28 + 1 + 64 + 60);
  const bool recent = VersionAuMoins(C, 7, 0, 0);
  // Sections are read back to back by count and size alone, so one wrong size or a changed order
  // would misplace each read after it.
  for (const SectionVek& s : SectionsVek) {
    const uint32_t n = comptes[s.Compteur];
    switch (s.Role) {
      case Usage::Ressources: LireRessources(C, n, Etat); break;
      case Usage::Regroupements: LireRegroupements(C, n); break;
      case Usage::Matieres: LireMatieres(C, n, Etat); break;
      case Usage::Cours: LireCours(C, n); break;
      case Usage::LiensCours: LireLiensCours(C, n); break;
      case Usage::LiensRessources: LireLiensRessources(C, n); break;
      case Usage::Niveaux: LireNiveaux(C, n, Etat); break;
      case Usage::Motifs: LireMotifs(C, n); break;
      case Usage::JoursFeries: LireJoursFeries(C, n); break;
      case Usage::Aucun: {
        std::size_t taille = recent ? s.Taille : s.TailleAncienne;
        // Version 6.1.2 is not recent and would take 68 from the table, but its records are
        // already 72 bytes long.
        if (s.Compteur == 25) taille = VersionAuMoins(C, 6, 1, 2) ? 72 : 68;
        VerifierSection(C, n, taille, false);
        // VerifierSection has shown that the product fits in what is left of the stream, so it
        // cannot overflow.
        C.Flux->Sauter(static_cast<std::size_t>(n) * taille);
        break;
      }
    }
  }
}

// Each class gets the level created for the file's level index it names; none when out of range.
void AppliquerNiveaux(const EtatLecture& Etat) {
  for (const auto& [classe, index] : Etat.NiveauxClasses) {
    const uint32_t niveau = index < Etat.Niveaux.size() ? Etat.Niveaux[index] : 0;
    // LireRessources left the class at level 0, so there is nothing to change.
    if (niveau == 0) continue;
    GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
    AllerAEnregistrement(TableClasses, classe);
    if (StatutTable <= StatutAucun) continue;
    TypeClasse c = *TableClasses;
    c.Niveau = niveau;
    ModifierClasse(classe, c);
  }
}

// Turns each usable course into services for one teacher and one subject. A course with a single
// group gives a parent service for the group and a child for each class reached; the others give
// one service for their class. It runs after all the sections, as courses, links, resources and
// subjects are brought together here.
void CreerServicesDepuisCours(const EtatLecture& Etat) {
  CoursVekComptes = 0;
  CoursVekConvertis = 0;
  const uint32_t nombreCours = NombreEnregistrements(TableCoursVek);
  // The links of each course, by role.
  std::vector<std::array<std::vector<uint32_t>, 5>> liens(nombreCours + 1);
  // Goes by the highest number rather than the count, and passes over numbers with no stored row.
  for (uint32_t k = 1; k <= NumeroMaximalTable(TableLiensCoursVek); ++k) {
    const auto* l = static_cast<const TypeLienCoursVek*>(EnregistrementStocke(TableLiensCoursVek, k));
    // The role indexes the array of five lists, so values above RessourceAutre are dropped first.
    if (l == nullptr || l->Cours == 0 || l->Cours > nombreCours || l->Role > RessourceAutre) continue;
    if (l->Ressource == 0 || l->Ressource > NombreEnregistrements(TableRessourcesVek)) continue;
    liens[l->Cours][l->Role].push_back(uint32_t{l->Ressource});
  }
  for (uint32_t c = 1; c <= nombreCours; ++c) {
    const auto* cours = static_cast<const TypeCoursVek*>(EnregistrementStocke(TableCoursVek, c));
    // An Exclusion of 1 leaves the course out of the count. Another non-zero value, such as 2, is
    // counted but refused below, so it shows in the final message.
    if (cours == nullptr || cours->Type != 0 || cours->Exclusion == 1) continue;
    ++CoursVekComptes;
    const auto& l = liens[c];
    std::vector<uint32_t> professeurs;
    for (uint32_t r : l[RessourceProfesseur]) {
      uint8_t genre = 0;
      const uint32_t p = Ressource(r, genre);
      // A teacher who was not created has record 0 and does not count towards the one teacher
      // required.
      if (p != 0 && genre == RessourceProfesseur) professeurs.push_back(p);
    }
    const std::size_t groupes = l[RessourceGroupe].size(), classes = l[RessourceClasse].size(),
                      parties = l[RessourcePartie].size();
    // Requires exactly one teacher, at least one class or part, and exactly one group or one
    // class. One group with two parts passes, as do two groups with one class; three classes with
    // no group do not.
    if (cours->Exclusion != 0 || professeurs.size() != 1 || classes + parties == 0 || (groupes != 1 && classes != 1))
      continue;
    // File subjects are numbered from 1: subject 3 is at index 2. Number 0, a number past the list
    // or a subject the base refused gives 0, and the course is dropped.
    const uint32_t matiere =
        cours->Matiere >= 1 && cours->Matiere <= Etat.Matieres.size() ? Etat.Matieres[cours->Matiere - 1] : 0;
    if (matiere == 0) continue;
    ViderService(*TableServices);
    TableServices->Matiere = matiere;
    TableServices->Professeur = professeurs.front();
    bool converti = false;
    if (groupes == 1) {
      uint8_t genre = 0;
      const uint32_t groupe = Ressource(l[RessourceGroupe].front(), genre);
      if (groupe == 0 || genre != RessourceGroupe) continue;
      // The parent carries the group without a class; if it is refused, no child is tried.
      if (!AjouterService(0, groupe)) continue;
      converti = true;
      // The values and number of the parent are taken before the children are added through the
      // same table record; each child then starts from these values and changes only Parent.
      const TypeService service = *TableServices;
      const uint32_t parent = NumeroEnregistrement(TableServices);
      std::vector<uint32_t> ressources = l[RessourceClasse];
      ressources.insert(ressources.end(), l[RessourcePartie].begin(), l[RessourcePartie].end());
      for (uint32_t r : ressources) {
        const uint32_t classe = ClasseDeRessource(r);
        if (classe == 0) continue;
        *TableServices = service;
        TableServices->Parent = parent;
        AjouterService(classe, groupe);  // a part already made for the group's class is refused
      }
    } else {
      // With a number of groups other than one, the test above leaves exactly one class, so
      // front() exists.
      const uint32_t classe = ClasseDeRessource(l[RessourceClasse].front());
      converti = classe != 0 && AjouterService(classe, 0);
    }
    // Counts courses, not services: a group with three classes adds 1, even if some of its
    // children were refused.
    if (converti) ++CoursVekConvertis;
  }
  // With 12 courses counted and 9 converted, the message reports 3.
  if (CoursVekConvertis < CoursVekComptes)
    AfficherMessage(true,
                    Utf8("Seuls les cours contenant un groupe ou une classe, ainsi qu'un professeur sont récupérés dans "
                      "Eskolan.\n") +
                        QString::number(CoursVekComptes - CoursVekConvertis) + QLatin1Char(' ') +
                        Utf8("cours ne sont pas dans ce cas."),
                    QString(), GenreInformation, Boutons({BoutonOK}));
}

}  // namespace

// Meant for use during a read, while TableRessourcesVek holds its rows. The kind is dropped, and 0
// means that the resource has no base record.
uint32_t RessourceVekVersBase(uint32_t Numero) {
  uint8_t genre = 0;
  return Ressource(Numero, genre);
}

// Contexte.Flux must be set and at the start of the file. The working tables are freed on return
// or exception, once the services have been made from them; the two course counters keep their
// values.
void LireBaseVek(ContexteLectureVek& Contexte) {
  GardeTablesVek tables;
  EtatLecture etat;
  LireEnteteVek(Contexte);
  LireSectionsVek(Contexte, etat);
  AppliquerNiveaux(etat);
  CreerServicesDepuisCours(etat);
}

bool ConstruireBaseDepuisVek(const QString& Chemin) {
  const QFileInfo info(Chemin);
  if (!info.isFile()) {
    AfficherMessage(true, Traduire("KalTransBaseInexistante", Utf8("La base n'existe pas.")), QString(), GenreAlerte,
                    Boutons({BoutonOK}));
    return false;
  }
  // The message names the file and what is wrong with it.
  const auto echec = [&info](const std::exception& e) {
    AfficherMessage(true,
                    Traduire("KalTransChargementImpossible", Utf8("Chargement Impossible")) + QLatin1Char('\n') +
                        info.fileName() + QStringLiteral(" : ") + QString::fromUtf8(e.what()),
                    QString(), GenreAlerte, Boutons({BoutonOK}));
  };
  QByteArray octets;
  // A refusal sets the flag. The value from before is put back if this first stage fails, as the
  // base it describes is still open.
  const bool echecAvant = EchecChargement;
  // A file that is not a timetable base of a version read here leaves the open base alone.
  try {
    QFile fichier(Chemin);
    if (!fichier.open(QIODevice::ReadOnly)) Refuser("fichier illisible");
    // The header first: a file of another kind or version is refused before the rest is read.
    {
      const QByteArray entete = fichier.read(68);
      TFluxLecture flux(reinterpret_cast<const uint8_t*>(entete.constData()), static_cast<std::size_t>(entete.size()));
      ContexteLectureVek contexte;
      contexte.Flux = &flux;
      ControlerVersionVek(contexte);
    }
    // The file is read whole while the user's base is still open: never more than a timetable
    // base can be.
    if (fichier.size() > TailleMaximaleBaseVek) {
      EchecChargement = true;
      throw EReadVekError((Utf8("Lecture impossible : le fichier fait ") +
                           TexteTaille(static_cast<uint64_t>(fichier.size()), true) +
                           Utf8(", bien plus qu'une base VEK (") + TexteTaille(TailleMaximaleBaseVek, false) +
                           Utf8(" au plus)."))
                              .toStdString());
    }
    try {
      // The header check has moved the file position, so reading starts again from the beginning.
      fichier.seek(0);
      octets = fichier.readAll();
    } catch (const std::bad_alloc&) {
      // Running out of memory is met here, before the base is closed, and gets a reason the user
      // can understand.
      Refuser("mémoire insuffisante pour lire ce fichier");
    }
  } catch (const std::exception& e) {
    EchecChargement = echecAvant;
    echec(e);
    return false;
  }
  // The open base comes back whole when the file turns out damaged past its header: it is closed
  // for the new one, so the guard keeps an image of it.
  GardeBaseImport garde(EtendueImport::BaseEntiere);
  if (!FermerBase()) {
    // The close did not go through, so the guard is told there is nothing to put back.
    garde.Valider();
    return false;
  }
  // Leaving without Valider, here or after a failed read, lets the guard bring back the former
  // base.
  if (!NouvelleBase()) return false;
  EchecChargement = false;
  try {
    TFluxLecture flux(reinterpret_cast<const uint8_t*>(octets.constData()), static_cast<std::size_t>(octets.size()));
    ContexteLectureVek contexte;
    contexte.Flux = &flux;
    Patienter(Traduire("KalFichiLectureBase", Utf8("Lecture de la base")) + QLatin1Char(' ') + info.fileName(),
              [&contexte] { LireBaseVek(contexte); });
  } catch (const std::exception& e) {
    // Short, damaged or hostile file: no half-built base stays open; the guard puts back the
    // base that was open, if any.
    EchecChargement = true;
    echec(e);
    return false;
  }
  // The new base takes the file's name and folder: ecole.2.vek gives ecole.2.kal.
  ChargerNouvelleBase(info.completeBaseName() + QStringLiteral(".kal"), info.absolutePath());
  garde.Valider();
  return true;
}

// Extracts one member into a temporary folder and reads it as a plain file. The folder is deleted
// with dossier on every return after its creation.
bool ConstruireBaseDepuisVekCompactee(const QString& Archive) {
  const auto refus = [](const QString& Texte) {
    AfficherMessage(true, Texte, QString(), GenreAlerte, Boutons({BoutonOK}));
    return false;
  };
  std::vector<MembreZip> membres;
  QString erreur;
  if (!LireMembresZip(Archive, membres, erreur)) return refus(erreur);
  const int index = MembreZipAExtraire(static_cast<int>(membres.size()));
  if (index < 0) return refus(Utf8("L'archive ne contient aucun fichier à récupérer."));
  QTemporaryDir dossier;
  if (!dossier.isValid()) return refus(Utf8("Impossible de créer un dossier temporaire."));
  // Only the member's file name is kept, and only to name the base.
  QString nom = NomFichierSimple(membres[static_cast<std::size_t>(index)].Nom);
  // The base would then be named ZIP.kal.
  if (nom.isEmpty()) nom = QStringLiteral("ZIP.TMP");
  const QString extrait = dossier.filePath(nom);
  if (!ExtraireMembreZip(Archive, index, extrait, {}, erreur)) return refus(erreur);
  // Returns without refus, as ConstruireBaseDepuisVek shows its own messages for a file it cannot
  // read.
  if (!ConstruireBaseDepuisVek(extrait)) return false;
  // The base was given the temporary folder, which is about to disappear, so the archive's folder
  // replaces it.
  FichierKAL.FixerRepertoire(QFileInfo(Archive).absolutePath());
  return true;
}
