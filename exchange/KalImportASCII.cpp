#include "KalImportASCII.h"

#include "CaracteresAnsi.h"
#include "Chaines.h"
#include "Dates.h"
#include "KalCivilite.h"
#include "KalClasse.h"
#include "KalColon.h"
#include "KalEleve.h"
#include "KalEnumeration.h"
#include "KalEtablissement.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalLieu.h"
#include "KalMEF.h"
#include "KalMatiere.h"
#include "KalPays.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationGroupeEleve.h"
#include "KalRelationMatiereEleve.h"
#include "KalResponsable.h"
#include "Stockage.h"
#include "TableInd.h"
#include "Traduc.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>

namespace {

enum Champ {
  Nom = 1, Prenom = 2, Naissance = 3, Sexe = 4, Classe = 5, Lieu = 6, Nation = 7, NoNation = 11, DateEntree = 12,
  DernEtb = 13, EtbPrece = 14, Formation = 15, Redoubl = 16, Option1 = 19, Qualite = 25, Transport = 26,
  DernForma = 27, DernClasse = 28, Resp1Civil = 29, Resp2Civil = 36,
};

// A copy of stored record k of a table (its records may sit unaligned).
template <class T>
bool Copie(T* Table, uint32_t k, T& r) {
  const void* p = EnregistrementStocke(Table, k);
  if (p == nullptr) return false;
  std::memcpy(static_cast<void*>(&r), p, sizeof(T));
  return true;
}

// The first record (by number) for which Condition holds, 0 when none.
template <class T, class F>
uint32_t Trouver(T* Table, F&& Condition) {
  if (Table == nullptr) return 0;
  T r;
  for (uint32_t k = 1; k <= NumeroMaximalTable(Table); ++k)
    if (Copie(Table, k, r) && Condition(r)) return k;
  return 0;
}

bool Egal(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

// A name as a field of N characters keeps it: whole when it fits, else its first N characters
// without the blanks that would end them.
QString NomCoupe(const QString& Texte, qsizetype N) {
  if (Texte.size() <= N) return Texte;
  qsizetype n = N;
  while (n > 0 && (Texte[n - 1] == u' ' || Texte[n - 1] == u'\t')) --n;
  return Texte.left(n);
}

template <std::size_t N>
bool MemeTexte(const ChaineCourte<N>& c, const QString& Texte) {
  return c.EnQString() == NomCoupe(Texte, static_cast<qsizetype>(N));
}

// The names a line looks up or stores, each in its field.
enum GenreNom {
  NomClasse, NomGroupe, NomLieu, NomNationalite, NomEtablissement, NomFormation, NomRegime, NomStatut, NomCivilite,
  NomMatiere, NomEleve, PrenomEleve,
};

struct DescriptionNom {
  qsizetype Longueur;
  bool SansCasse;      // two names are one whatever the case of their letters
  const char* Le;      // "la classe"
  const char* Les;     // "les classes"
  const char* LeMeme;  // "la même classe"
  const char* Coupe;   // "coupée"
};

const DescriptionNom Descriptions[] = {
    {decltype(TypeClasse::Nom)::Capacite, false, "la classe", "les classes", "la même classe", "coupée"},
    {decltype(TypeGroupe::Nom)::Capacite, false, "le groupe", "les groupes", "le même groupe", "coupé"},
    {decltype(TypeLieu::Nom)::Capacite, false, "le lieu de naissance", "les lieux de naissance",
     "le même lieu de naissance", "coupé"},
    {decltype(TypePays::Nationalite)::Capacite, false, "la nationalité", "les nationalités", "la même nationalité",
     "coupée"},
    {decltype(TypeEtablissement::Nom)::Capacite, false, "l'établissement", "les établissements",
     "le même établissement", "coupé"},
    {decltype(TypeMEF::LibelleLong)::Capacite, false, "la formation", "les formations", "la même formation", "coupée"},
    {decltype(TypeEnumeration::Libelle)::Capacite, false, "le régime", "les régimes", "le même régime", "coupé"},
    {decltype(TypeEnumeration::Libelle)::Capacite, false, "le statut", "les statuts", "le même statut", "coupé"},
    {decltype(TypeCivilite::Libelle)::Capacite, false, "la civilité", "les civilités", "la même civilité", "coupée"},
    {decltype(TypeMatiere::Libelle)::Capacite, true, "la matière", "les matières", "la même matière", "coupée"},
    {decltype(TypeEleve::Nom)::Capacite, true, "le nom", "les noms", "le même nom", "coupé"},
    {decltype(TypeEleve::Prenoms)::Capacite, true, "le prénom", "les prénoms", "le même prénom", "coupé"},
};

QString Coupe(GenreNom Genre, const QString& Texte) { return NomCoupe(Texte, Descriptions[Genre].Longueur); }

// A name as a case-insensitive comparison sees it: two names that compare equal ignoring case
// give the same key (every surrogate stands for any, the comparison decides).
QString CleNom(QStringView Nom) {
  QString cle(Nom.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < Nom.size(); ++i)
    cle[i] = Nom[i].isSurrogate() ? QChar(QChar::ReplacementCharacter) : Nom[i].toCaseFolded();
  return cle;
}

// What one import learns of its names: the lines refused because two different names of the
// file would be stored as one, and each name cut to its field, told once with the first line
// that stored or found it.
class NomsImport;
NomsImport* NomsDeLImport = nullptr;

class NomsImport {
 public:
  NomsImport(const QString& Texte, uint8_t Genre, QChar Separateur, bool SauterTitre, const std::vector<int>& Champs);
  ~NomsImport() { NomsDeLImport = nullptr; }
  NomsImport(const NomsImport&) = delete;
  NomsImport& operator=(const NomsImport&) = delete;
  // True, with the reason, when line Numero names a name that another name of the file would merge with.
  bool Refuser(int Numero, QString& Raison) const {
    const auto it = Refus.find(Numero);
    if (it == Refus.end()) return false;
    Raison = it->second;
    return true;
  }
  void Noter(GenreNom Genre, const QString& Texte) {
    const DescriptionNom& d = Descriptions[Genre];
    if (Texte.size() <= d.Longueur) return;
    const QString cle = QString::number(Genre) + u':' + (d.SansCasse ? CleNom(Texte) : Texte);
    if (Notes.contains(cle)) return;
    Notes.insert(cle);
    Coupes << Utf8("Ligne ") + QString::number(Ligne) + Utf8(" : ") + Utf8(d.Le) + Utf8(" « ") + Texte +
                  Utf8(" » est ") + Utf8(d.Coupe) + Utf8(" à ") + QString::number(d.Longueur) +
                  Utf8(" caractères : « ") + Coupe(Genre, Texte) + Utf8(" ».");
  }
  int Ligne = 0;
  QStringList Coupes;

 private:
  std::map<int, QString> Refus;
  QSet<QString> Notes;
};

// A name stored or found whole or cut: told at the end of the import when cut.
uint32_t Noter(GenreNom Genre, const QString& Texte, uint32_t Numero) {
  if (Numero != 0 && NomsDeLImport != nullptr) NomsDeLImport->Noter(Genre, Texte);
  return Numero;
}

// A date of the user's short format; no date when invalid or not earlier than today
// (Strict), or later than today.
TypeDate DateImport(const QString& Texte, bool Strict) {
  const TypeDate d = ChaineEnDate(Texte.toStdString());
  if (d < 0) return 0;
  const TypeDate aujourdhui = std::floor(Maintenant());
  if (Strict ? d >= aujourdhui : d > aujourdhui) return 0;
  return d;
}

// The first record (by number) whose name field Champ reads Texte (as MemeTexte compares them), 0
// when none. Index: an index of the table on that field alone, where the records of that name lie
// together, among those that differ only by the case of A to Z. The table's position is kept.
template <class T, std::size_t N>
uint32_t TrouverNomme(T* Table, void (*Empiler)(), void (*Depiler)(), uint32_t Index, ChaineCourte<N> T::*Champ,
                      const QString& Texte) {
  if (Table == nullptr) return 0;
  GardePosition garde(Empiler, Depiler);
  std::memset(static_cast<void*>(Table), 0, sizeof(T));
  (Table->*Champ).Affecter(NomCoupe(Texte, static_cast<qsizetype>(N)));
  const ChaineCourte<N> cle = Table->*Champ;
  uint32_t trouve = 0;
  T r;
  for (uint32_t p = ChercherCle(Table, Index);; ++p) {
    const uint32_t k = NumeroAPositionIndex(Table, Index, p);
    if (k == 0 || !Copie(Table, k, r) || ComparaisonString(&(r.*Champ), &cle, 0) != 0) break;
    if (MemeTexte(r.*Champ, Texte) && (trouve == 0 || k < trouve)) trouve = k;
  }
  return trouve;
}

uint32_t ClasseNommee(const QString& Texte, bool Creer) {
  if (Texte.isEmpty()) return 0;
  uint32_t k = TrouverNomme(TableClasses, EmpilerPositionClasses, DepilerPositionClasses, 2, &TypeClasse::Nom, Texte);
  if (k != 0 || !Creer) return Noter(NomClasse, Texte, k);
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  TypeClasse c;
  ViderClasse(c);
  c.Nom.Affecter(Coupe(NomClasse, Texte));
  return Noter(NomClasse, Texte, AjouterClasse(c) ? NumeroEnregistrement(TableClasses) : 0);
}

uint32_t GroupeNomme(const QString& Texte) {
  if (Texte.isEmpty()) return 0;
  uint32_t k = TrouverNomme(TableGroupes, EmpilerPositionGroupes, DepilerPositionGroupes, 2, &TypeGroupe::Nom, Texte);
  if (k != 0) return Noter(NomGroupe, Texte, k);
  GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
  TypeGroupe g;
  ViderGroupe(g);
  g.Nom.Affecter(Coupe(NomGroupe, Texte));
  return Noter(NomGroupe, Texte, AjouterGroupe(g) ? NumeroEnregistrement(TableGroupes) : 0);
}

// The record found (Trouve, 0 for none), else one added by Remplir through Ajouter; 0 when it
// cannot be added.
template <class T, class FRemplir>
uint32_t TrouverOuCreer(T* Table, void (*Empiler)(), void (*Depiler)(), bool (*Ajouter)(), uint32_t Trouve,
                        FRemplir&& Remplir) {
  if (Table == nullptr) return 0;
  if (Trouve != 0) return Trouve;
  GardePosition garde(Empiler, Depiler);
  std::memset(static_cast<void*>(Table), 0, sizeof(T));
  Remplir(*Table);
  return Ajouter() ? NumeroEnregistrement(Table) : 0;
}

uint32_t LieuNomme(const QString& t) {
  return Noter(NomLieu, t,
               TrouverOuCreer(TableLieux, EmpilerPositionLieux, DepilerPositionLieux, AjouterLieu,
                              TrouverNomme(TableLieux, EmpilerPositionLieux, DepilerPositionLieux, 2,
                                           &TypeLieu::Nom, t),
                              [&](TypeLieu& r) { ViderLieu(r); r.Nom.Affecter(Coupe(NomLieu, t)); }));
}

uint32_t PaysDeNationalite(const QString& t) {
  const QString n = Coupe(NomNationalite, t);
  return Noter(NomNationalite, t,
               TrouverOuCreer(TablePays, EmpilerPositionPays, DepilerPositionPays, AjouterPays,
                              TrouverNomme(TablePays, EmpilerPositionPays, DepilerPositionPays, 4,
                                           &TypePays::Nationalite, t),
                              [&](TypePays& r) { ViderPays(r); r.Nom.Affecter(n); r.Nationalite.Affecter(n); }));
}

uint32_t EtablissementNomme(const QString& t) {
  return Noter(NomEtablissement, t,
               TrouverOuCreer(TableEtablissements, EmpilerPositionEtablissements, DepilerPositionEtablissements,
                              AjouterEtablissement,
                              TrouverNomme(TableEtablissements, EmpilerPositionEtablissements,
                                           DepilerPositionEtablissements, 4, &TypeEtablissement::Nom, t),
                              [&](TypeEtablissement& r) {
                                ViderEtablissement(r);
                                r.Nom.Affecter(Coupe(NomEtablissement, t));
                              }));
}

uint32_t MEFNomme(const QString& t) {
  return Noter(NomFormation, t,
               TrouverOuCreer(TableMEF, EmpilerPositionMEF, DepilerPositionMEF, AjouterMEF,
                              TrouverNomme(TableMEF, EmpilerPositionMEF, DepilerPositionMEF, 3,
                                           &TypeMEF::LibelleLong, t),
                              [&](TypeMEF& r) { ViderMEF(r); r.LibelleLong.Affecter(Coupe(NomFormation, t)); }));
}

// Regimes are the enumeration of kind 2, statuses that of kind 3.
uint32_t EnumerationNommee(uint8_t Genre, const QString& t) {
  const GenreNom nom = Genre == 2 ? NomRegime : NomStatut;
  return Noter(nom, t,
               TrouverOuCreer(TableEnumerations, EmpilerPositionEnumerations, DepilerPositionEnumerations,
                              AjouterEnumeration,
                              Trouver(TableEnumerations,
                                      [&](const TypeEnumeration& r) {
                                        return r.Genre == Genre && MemeTexte(r.Libelle, t);
                                      }),
                              [&](TypeEnumeration& r) {
                                ViderEnumeration(r);
                                r.Libelle.Affecter(Coupe(nom, t));
                                r.Genre = Genre;
                              }));
}

uint32_t CiviliteNommee(const QString& t) {
  return Noter(NomCivilite, t,
               TrouverOuCreer(TableCivilites, EmpilerPositionCivilites, DepilerPositionCivilites,
                              static_cast<bool (*)()>(AjouterCivilite),
                              TrouverNomme(TableCivilites, EmpilerPositionCivilites, DepilerPositionCivilites, 2,
                                           &TypeCivilite::Libelle, t),
                              [&](TypeCivilite& r) { ViderCivilite(r); r.Libelle.Affecter(Coupe(NomCivilite, t)); }));
}

uint32_t MatiereDeLibelle(const QString& t) {
  const QString n = Coupe(NomMatiere, t);
  uint32_t k = Trouver(TableMatieres, [&](const TypeMatiere& m) { return Egal(m.Libelle.EnQString(), n); });
  if (k != 0 || TableMatieres == nullptr) return Noter(NomMatiere, t, k);
  GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
  ViderMatiere(*TableMatieres);
  TableMatieres->Libelle.Affecter(n);
  TableMatieres->Code.Affecter(t.toUpper().left(6));
  return Noter(NomMatiere, t, AjouterMatiere(0x0000FFFF, true) ? NumeroEnregistrement(TableMatieres) : 0);
}

// Every student whose name is Nom, the case of its letters aside (as Egal compares them), in
// increasing number. Read from the students' index on name, first name and birth date: the names
// that can be Nom lie, in its order, between the lowest and the highest key a name of that length
// whose each character compares as Nom's can have (only A to Z are of one case in that order).
std::vector<uint32_t> ElevesDuNom(const QString& Nom) {
  std::vector<uint32_t> l;
  if (TableEleves == nullptr || static_cast<std::size_t>(Nom.size()) > decltype(TypeEleve::Nom)::Capacite) return l;
  // Each Windows-1252 character as the comparison sees it.
  static const std::array<char16_t, 256> plis = [] {
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      t[static_cast<std::size_t>(b)] = AnsiVersQString(std::string_view(&c, 1)).at(0).toCaseFolded().unicode();
    }
    return t;
  }();
  const auto cle = [](int b) { return static_cast<char>(b >= 'A' && b <= 'Z' ? b + 32 : b); };
  std::string bas, haut;
  for (QChar q : Nom) {
    const char16_t pli = q.toCaseFolded().unicode();
    int min = 256, max = -1;
    for (int b = 0; b < 256; ++b)
      if (plis[static_cast<std::size_t>(b)] == pli) {
        const int c = static_cast<uint8_t>(cle(b));
        min = std::min(min, c);
        max = std::max(max, c);
      }
    // A character no stored name holds: no student has that name.
    if (max < 0) return l;
    bas.push_back(static_cast<char>(min));
    haut.push_back(static_cast<char>(max));
  }
  decltype(TypeEleve::Nom) fin;
  fin.Affecter(std::string_view(haut));
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  ViderEleve(*TableEleves);
  TableEleves->Nom.Affecter(std::string_view(bas));
  TableEleves->DateNaissance = -std::numeric_limits<TypeDate>::infinity();
  TypeEleve e;
  for (uint32_t p = ChercherCle(TableEleves, 2);; ++p) {
    const uint32_t k = NumeroAPositionIndex(TableEleves, 2, p);
    if (k == 0 || !Copie(TableEleves, k, e) || ComparaisonString(&e.Nom, &fin, 0) > 0) break;
    if (Egal(e.Nom.EnQString(), Nom)) l.push_back(k);
  }
  std::sort(l.begin(), l.end());
  return l;
}

uint32_t AjouterEleveImporte(const QString& Nom, const QString& Prenom, TypeDate Date,
                             uint32_t Classe) {
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  ViderEleve(*TableEleves);
  TableEleves->Nom.Affecter(Coupe(NomEleve, Nom));
  TableEleves->Prenoms.Affecter(Coupe(PrenomEleve, Prenom));
  TableEleves->DateNaissance = Date;
  if (!AjouterEleve(Classe)) return 0;
  return NumeroEnregistrement(TableEleves);
}

// A guardian pair is made when the line names a guardian.
bool AResponsables(const LigneEleve& c) {
  for (int i : {Resp1Civil + 1, Resp1Civil + 2, Resp2Civil + 1, Resp2Civil + 2})
    if (!c[i].isEmpty()) return true;
  return false;
}

void RemplirResponsable(TypePartieResponsable& p, const LigneEleve& c, int Civ) {
  if (!c[Civ].isEmpty()) p.Civilite = CiviliteNommee(c[Civ]);
  p.Nom.Affecter(c[Civ + 1]);
  p.Prenoms.Affecter(c[Civ + 2]);
  p.Adresse1.Affecter(c[Civ + 3]);
  p.Adresse2.Affecter(c[Civ + 4]);
  p.CodePostal.Affecter(c[Civ + 5]);
  p.Ville.Affecter(c[Civ + 6]);
}

// The student has that subject as his current-year option of that rank (one option a rank).
bool AOption(uint32_t Eleve, uint32_t Matiere, uint32_t Rang) {
  if (TableRelationsMatiereEleve == nullptr) return false;
  GardePosition garde(EmpilerPositionRelationsMatiereEleve, DepilerPositionRelationsMatiereEleve);
  ViderRelationMatiereEleve(*TableRelationsMatiereEleve);
  TableRelationsMatiereEleve->Annee = 1;
  TableRelationsMatiereEleve->Eleve = Eleve;
  TableRelationsMatiereEleve->Rang = Rang;
  ChercherCle(TableRelationsMatiereEleve, 3);
  return StatutTable == StatutTrouve && TableRelationsMatiereEleve->Matiere == Matiere;
}

// A line not applied, with its reason.
bool Refuser(QString* Raison, const QString& Texte) {
  if (Raison != nullptr) *Raison = Texte;
  return false;
}

QString ClasseNonCreee(const QString& Nom) {
  return Utf8("la classe « ") + Nom + Utf8(" » n'a pas pu être créée.");
}

QString EleveNonCree(const QString& Nom, const QString& Prenom) {
  const QString qui = Prenom.isEmpty() ? Nom : Nom + u' ' + Prenom;
  return Utf8("l'élève « ") + qui + Utf8(" » n'a pas pu être créé.");
}

QString ChampVide(const char* Champ) { return Utf8("le ") + Utf8(Champ) + Utf8(" est vide."); }

QString LigneVide() { return Utf8("la ligne est vide."); }

QString DateIllisible(const QString& Date) {
  return Utf8("la date de naissance « ") + Date + Utf8(" » n'est pas une date de naissance valide.");
}

// « name first name » and the birth date, as the line gives them or the base holds them.
QString Designation(const QString& Nom, const QString& Prenom, const QString& Date) {
  const QString qui = Prenom.isEmpty() ? Nom : Nom + u' ' + Prenom;
  return Utf8("« ") + qui + Utf8(" »") +
         (Date.isEmpty() ? Utf8(" sans date de naissance") : Utf8(" né(e) le ") + Date);
}

QString TexteDateNaissance(TypeDate Date) {
  const QDate d = Date > 0 ? JoursVersDate(Date) : QDate();
  return d.isValid() ? QLocale().toString(d, QLocale::ShortFormat) : QString();
}

QString ElevesHomonymes(std::size_t Nombre, const QString& Nom, const QString& Prenom, const QString& Date) {
  const QString qui = Prenom.isEmpty() ? Nom : Nom + u' ' + Prenom;
  return QString::number(Nombre) + Utf8(" élèves « ") + qui + Utf8(" »") +
         (Date.isEmpty() ? Utf8(" sans date de naissance") : Utf8(" nés le ") + Date) +
         Utf8(" sont dans la base : la ligne ne dit pas lequel.");
}

QString EleveAbsent(const QString& Nom, const QString& Prenom, const QString& Date) {
  return Utf8("l'élève ") + Designation(Nom, Prenom, Date) + Utf8(" n'est pas dans la base.");
}

// The line's student is not in the base, but students whom only a first name or a birth date
// missing on one side keeps apart from him are: the line may mean one of them.
QString ElevesVoisins(const std::vector<uint32_t>& Voisins, const QString& Nom, const QString& Prenom,
                      const QString& Date) {
  QString t = Utf8("l'élève ") + Designation(Nom, Prenom, Date) + Utf8(" n'est pas dans la base, mais ");
  TypeEleve e;
  if (Voisins.size() == 1 && Copie(TableEleves, Voisins.front(), e))
    return t + Utf8("l'élève ") +
           Designation(e.Nom.EnQString(), e.Prenoms.EnQString(), TexteDateNaissance(e.DateNaissance)) +
           Utf8(" y est : la ligne ne dit pas si c'est le même élève.");
  return t + QString::number(Voisins.size()) + Utf8(" élèves « ") + Nom +
         Utf8(" » y sont à un prénom ou une date de naissance près : la ligne ne dit pas si c'est l'un d'eux.");
}

// The one student of the base whom a line names: same name, same first name and same birth
// date (the case of their letters aside; an empty first name or date names an empty one). 0
// when there is none; 0 and the reason when there are several, or when none is the same but
// one differs only by a first name or a date that one side does not give.
uint32_t EleveDeLaLigne(const QString& Nom, const QString& Prenom, const QString& TexteDate,
                        TypeDate Date, QString& Raison) {
  std::vector<uint32_t> memes, voisins;
  const auto vide = [](const QString& t) { return t.isEmpty(); };
  const QString nom = Coupe(NomEleve, Nom), prenomCoupe = Coupe(PrenomEleve, Prenom);
  for (uint32_t k : ElevesDuNom(nom)) {
    TypeEleve e;
    if (!Copie(TableEleves, k, e)) continue;
    const QString prenom = e.Prenoms.EnQString();
    const bool memePrenom = Egal(prenom, prenomCoupe);
    const bool memeDate = e.DateNaissance == Date;
    if (memePrenom && memeDate)
      memes.push_back(k);
    else if ((memePrenom || vide(prenom) || vide(Prenom)) && (memeDate || e.DateNaissance == 0 || Date == 0))
      voisins.push_back(k);
  }
  Raison.clear();
  if (memes.size() == 1) return memes.front();
  if (memes.size() > 1) Raison = ElevesHomonymes(memes.size(), Nom, Prenom, TexteDate);
  else if (!voisins.empty()) Raison = ElevesVoisins(voisins, Nom, Prenom, TexteDate);
  return 0;
}

// A byte-order mark of UTF-16, or nul bytes all on the same side of their character pairs (a
// UTF-16 text without its mark, mostly Latin letters).
bool EstEnUtf16(const QByteArray& Octets) {
  if (Octets.startsWith("\xFF\xFE") || Octets.startsWith("\xFE\xFF")) return true;
  const qsizetype n = std::min<qsizetype>(Octets.size(), 4096);
  qsizetype nuls[2] = {0, 0};
  for (qsizetype i = 0; i < n; ++i)
    if (Octets[i] == '\0') ++nuls[i % 2];
  const qsizetype total = nuls[0] + nuls[1];
  return n >= 2 && total * 4 >= n && (nuls[0] == 0 || nuls[1] == 0);
}

}  // namespace

QString DecoderTexteImport(const QByteArray& Octets) {
  if (Octets.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(Octets.mid(3));
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString texte = utf8(Octets);
  if (!utf8.hasError()) return texte;
  QStringDecoder ansi("windows-1252");
  return ansi(Octets);
}

bool LireFichierImport(const QString& Chemin, QString& Texte, QString& Erreur) {
  Texte.clear();
  Erreur.clear();
  const QString nom = QFileInfo(Chemin).fileName();
  QFile f(Chemin);
  if (!QFileInfo(Chemin).isFile() || !f.open(QIODevice::ReadOnly)) {
    Erreur = Utf8("Le fichier ") + nom + Utf8(" ne peut pas être lu.");
    return false;
  }
  const QString maximum = TexteTaille(TailleMaximaleImport, false);
  if (f.size() > TailleMaximaleImport) {
    Erreur = Utf8("Le fichier ") + nom + Utf8(" fait ") + TexteTaille(static_cast<uint64_t>(f.size()), true) +
             Utf8(" : c'est bien plus qu'une liste d'élèves (") + maximum + Utf8(" au plus).");
    return false;
  }
  const QByteArray octets = f.read(TailleMaximaleImport + 1);
  if (octets.size() > TailleMaximaleImport) {
    Erreur = Utf8("Le fichier ") + nom + Utf8(" est bien plus grand qu'une liste d'élèves (") + maximum +
             Utf8(" au plus).");
    return false;
  }
  if (EstEnUtf16(octets)) {
    Erreur = Utf8("Le fichier ") + nom +
             Utf8(" est en UTF-16 : l'importation lit l'UTF-8 et le Windows-1252 (ANSI). Enregistrez-le dans "
                  "l'un de ces codages.");
    return false;
  }
  if (octets.contains('\0')) {
    Erreur = Utf8("Le fichier ") + nom + Utf8(" n'est pas un fichier texte.");
    return false;
  }
  Texte = DecoderTexteImport(octets);
  return true;
}

QStringList TLecteurImport::LireLigne(int Maximum) {
  QStringList champs;
  QString champ;
  const auto blanc = [](QChar c) { return c == u' ' || c == u'\t'; };
  const auto terminer = [&] {
    if (Maximum < 0 || champs.size() < Maximum) {
      // Trimmed of blanks and tabs, then of one pair of enclosing quotes (and trimmed again);
      // a tab left inside is a blank.
      QStringView t(champ);
      while (!t.isEmpty() && blanc(t.front())) t = t.sliced(1);
      while (!t.isEmpty() && blanc(t.back())) t.chop(1);
      if (t.size() >= 2 && t.front() == u'"' && t.back() == u'"') {
        t = t.sliced(1, t.size() - 2);
        while (!t.isEmpty() && blanc(t.front())) t = t.sliced(1);
        while (!t.isEmpty() && blanc(t.back())) t.chop(1);
      }
      champs << t.toString().replace(u'\t', u' ');
    }
    champ.clear();
  };
  while (true) {
    if (Position >= Texte.size()) {
      terminer();
      break;
    }
    const QChar c = Texte[Position++];
    if (c == u'\r' || c == u'\n') {
      // CR, LF and CR LF each end a line.
      if (c == u'\r' && Position < Texte.size() && Texte[Position] == u'\n') ++Position;
      terminer();
      break;
    }
    if (c == Separateur) {
      terminer();
    } else if (champ.size() < LongueurChampImport) {
      champ += c;
    }
  }
  return champs;
}

int32_t CompterLignesImport(const QString& Texte, bool SauterTitre) {
  // Counted as the import reads them.
  TLecteurImport lecteur(Texte, u'\n');
  int32_t n = 0;
  for (; !lecteur.Fin(); ++n) lecteur.LireLigne(0);
  if (SauterTitre && n > 0) --n;
  return n;
}

std::vector<int> ChampsImportChoisis() {
  std::vector<std::pair<int32_t, int>> l;
  if (TableColonnes == nullptr) return {};
  TypeColonne c;
  for (uint32_t k = 1; k <= NumeroMaximalTable(TableColonnes); ++k) {
    if (!Copie(TableColonnes, k, c) || c.Genre != GenreElevesImport) continue;
    if ((c.Drapeaux & ColonneAutorisee) == 0 || (c.Drapeaux & ColonneAffichee) == 0) continue;
    const int i = NumeroColonneEleve(c.Nom.EnQString());
    if (i > 0) l.emplace_back(c.Rang, i);
  }
  std::stable_sort(l.begin(), l.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<int> champs;
  for (const auto& p : l) champs.push_back(p.second);
  return champs;
}

bool ImporterLigneEleve(const LigneEleve& c, QString* Raison) {
  if (TableEleves == nullptr) return false;
  if (std::all_of(c.cbegin(), c.cend(), [](const QString& t) { return t.isEmpty(); }))
    return Refuser(Raison, LigneVide());
  if (c[Nom].isEmpty()) return Refuser(Raison, ChampVide("nom"));
  // A date that cannot be his is told, never taken for no date.
  const TypeDate naissance = c[Naissance].isEmpty() ? 0 : DateImport(c[Naissance], true);
  if (!c[Naissance].isEmpty() && naissance == 0) return Refuser(Raison, DateIllisible(c[Naissance]));
  const TypeDate entree = c[DateEntree].isEmpty() ? 0 : DateImport(c[DateEntree], false);
  if (!c[DateEntree].isEmpty() && entree == 0)
    return Refuser(Raison, Utf8("la date d'entrée « ") + c[DateEntree] + Utf8(" » n'est pas une date d'entrée valide."));
  QString ambigu;
  uint32_t eleve = EleveDeLaLigne(c[Nom], c[Prenom], c[Naissance], naissance, ambigu);
  if (!ambigu.isEmpty()) return Refuser(Raison, ambigu);
  // A student with grades keeps his class: a line that would move him is not applied.
  if (TypeEleve e; eleve != 0 && !c[Classe].isEmpty() && Copie(TableEleves, eleve, e) && e.Annees[1].Classe != 0 &&
                   e.Annees[1].Classe != ClasseNommee(c[Classe], false) && EleveNumeroANotes(eleve)) {
    TypeClasse actuelle;
    const QString nomClasse = Copie(TableClasses, e.Annees[1].Classe, actuelle) ? actuelle.Nom.EnQString() : QString();
    return Refuser(Raison, Utf8("l'élève ") + Designation(c[Nom], c[Prenom], c[Naissance]) +
                               Utf8(" a des notes en « ") + nomClasse + Utf8(" » : il n'y est pas changé de classe."));
  }
  const uint32_t classe = ClasseNommee(c[Classe], true);
  if (classe == 0 && !c[Classe].isEmpty()) return Refuser(Raison, ClasseNonCreee(c[Classe]));
  const uint32_t classeAvant = ClasseNommee(c[DernClasse], true);
  if (classeAvant == 0 && !c[DernClasse].isEmpty()) return Refuser(Raison, ClasseNonCreee(c[DernClasse]));
  if (eleve == 0) eleve = AjouterEleveImporte(c[Nom], c[Prenom], naissance, classe);
  if (eleve == 0) return Refuser(Raison, EleveNonCree(c[Nom], c[Prenom]));
  Noter(NomEleve, c[Nom], eleve);
  Noter(PrenomEleve, c[Prenom], eleve);
  TypeEleve e;
  if (!Copie(TableEleves, eleve, e)) return false;
  // A file without a class for the student leaves him in his class.
  if (!c[Classe].isEmpty() && e.Annees[1].Classe != classe) {
    ChangerClasseEleve(eleve, classe, false);
    Copie(TableEleves, eleve, e);
  }
  if (!c[NoNation].isEmpty()) e.NumeroNational.Affecter(c[NoNation]);
  if (!c[Lieu].isEmpty()) e.LieuNaissance = LieuNomme(c[Lieu]);
  if (!c[Sexe].isEmpty()) e.Sexe = c[Sexe].front().toUpper() == u'F' ? 1 : 0;
  if (!c[Nation].isEmpty()) e.Nationalite = PaysDeNationalite(c[Nation]);
  if (!c[DateEntree].isEmpty()) e.DateEntree = entree;
  if (!c[DernEtb].isEmpty()) e.DernierEtablissement = EtablissementNomme(c[DernEtb]);
  if (!c[EtbPrece].isEmpty()) e.Annees[0].Etablissement = EtablissementNomme(c[EtbPrece]);
  if (!c[Formation].isEmpty()) e.Annees[1].MEF = MEFNomme(c[Formation]);
  if (!c[Redoubl].isEmpty()) e.Annees[1].Redoublant = c[Redoubl].front().toUpper() == u'O' ? 1 : 0;
  if (!c[Qualite].isEmpty()) e.Annees[1].Regime = EnumerationNommee(2, c[Qualite]);
  if (!c[Transport].isEmpty()) e.Statut = EnumerationNommee(3, c[Transport]);
  if (!c[DernForma].isEmpty()) e.Annees[0].MEF = MEFNomme(c[DernForma]);
  if (!c[DernClasse].isEmpty()) e.Annees[0].Classe = classeAvant;
  if (AResponsables(c) && TableResponsables != nullptr) {
    GardePosition garde(EmpilerPositionResponsables, DepilerPositionResponsables);
    TypeResponsable r;
    ViderResponsable(r);
    RemplirResponsable(r.Parties[0], c, Resp1Civil);
    RemplirResponsable(r.Parties[1], c, Resp2Civil);
    r.Parties[0].Destinataire = 1;
    r.Parties[1].Destinataire = !c[Resp2Civil + 5].isEmpty() && !c[Resp2Civil + 6].isEmpty() &&
                                c[Resp2Civil + 5] != c[Resp1Civil + 5];
    if (AjouterResponsable(r)) e.Responsable = NumeroEnregistrement(TableResponsables);
  }
  {
    GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
    AllerAEnregistrement(TableEleves, eleve);
    if (StatutTable <= StatutAucun || !ModifierEleve(eleve, e))
      return Refuser(Raison, Utf8("l'élève ") + Designation(c[Nom], c[Prenom], c[Naissance]) +
                                 Utf8(" n'a pas pu être enregistré."));
  }
  for (int rang = 1; rang <= 6; ++rang) {
    const QString& o = c[Option1 + rang - 1];
    if (o.isEmpty()) continue;
    const uint32_t m = MatiereDeLibelle(o);
    if (m != 0 && !AOption(eleve, m, static_cast<uint32_t>(rang)))
      AjouterRelationMatiereEleve(m, eleve, static_cast<uint32_t>(rang), 1);
  }
  return true;
}

bool ImporterLigneLiens(const QStringList& Champs, QString* Raison) {
  if (TableEleves == nullptr) return false;
  if (std::all_of(Champs.cbegin(), Champs.cend(), [](const QString& c) { return c.isEmpty(); }))
    return Refuser(Raison, LigneVide());
  const QString nom = Champs.value(0), prenom = Champs.value(1), texteDate = Champs.value(2);
  if (nom.isEmpty()) return Refuser(Raison, ChampVide("nom"));
  if (prenom.isEmpty()) return Refuser(Raison, ChampVide("prénom"));
  // An empty date names a student without one; a date that cannot be his is told.
  const TypeDate date = texteDate.isEmpty() ? 0 : DateImport(texteDate, true);
  if (!texteDate.isEmpty() && date == 0) return Refuser(Raison, DateIllisible(texteDate));
  // Exactly one student of the base; a links line never makes one.
  QString ambigu;
  const uint32_t eleve = EleveDeLaLigne(nom, prenom, texteDate, date, ambigu);
  if (!ambigu.isEmpty()) return Refuser(Raison, ambigu);
  if (eleve == 0) return Refuser(Raison, EleveAbsent(nom, prenom, texteDate));
  // Every group named is found or made before the student is put in any.
  std::vector<uint32_t> groupes;
  for (qsizetype i = 3; i < Champs.size(); ++i) {
    if (Champs[i].isEmpty()) continue;
    const uint32_t groupe = GroupeNomme(Champs[i]);
    if (groupe == 0)
      return Refuser(Raison, Utf8("le groupe « ") + Champs[i] + Utf8(" » n'a pas pu être créé."));
    groupes.push_back(groupe);
  }
  for (uint32_t groupe : groupes) AjouterRelationGroupeEleve(eleve, groupe);
  Noter(NomEleve, nom, eleve);
  Noter(PrenomEleve, prenom, eleve);
  return true;
}

namespace {

// The titles of the chosen student fields, in the file's order.
QStringList TitresChampsImport() {
  std::vector<std::pair<int32_t, QString>> l;
  TypeColonne c;
  if (TableColonnes != nullptr)
    for (uint32_t k = 1; k <= NumeroMaximalTable(TableColonnes); ++k) {
      if (!Copie(TableColonnes, k, c) || c.Genre != GenreElevesImport) continue;
      if ((c.Drapeaux & ColonneAutorisee) == 0 || (c.Drapeaux & ColonneAffichee) == 0) continue;
      if (NumeroColonneEleve(c.Nom.EnQString()) > 0) l.emplace_back(c.Rang, c.TitreLong.EnQString());
    }
  std::stable_sort(l.begin(), l.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QStringList titres;
  for (const auto& p : l) titres << p.second;
  return titres;
}

// A line's fields in the slots of the chosen student fields.
LigneEleve RangerLigneEleve(const QStringList& Champs, const std::vector<int>& Choisis) {
  LigneEleve ligne;
  for (std::size_t k = 0; k < static_cast<std::size_t>(Champs.size()) && k < Choisis.size(); ++k)
    ligne[static_cast<std::size_t>(Choisis[k])] = Champs[static_cast<qsizetype>(k)];
  return ligne;
}

// One name of the file: what the base would hold for it, and what makes two names one.
struct NomDuFichier {
  int Ligne;
  GenreNom Genre;  // NomEleve: a student, by his name and first name
  QString Texte;   // as the line gives it
  QString Stocke;  // as the base would hold it
  QString Cle;     // the stored name as compared, with its kind
  QString Entier;  // the whole name as compared
  bool NomLong = false, PrenomLong = false;
};

QString CleDe(GenreNom Genre, const QString& Texte) { return Descriptions[Genre].SansCasse ? CleNom(Texte) : Texte; }

void AjouterNomDuFichier(std::vector<NomDuFichier>& Noms, int Ligne, GenreNom Genre, const QString& Texte) {
  if (Texte.isEmpty()) return;
  const QString stocke = Coupe(Genre, Texte);
  Noms.push_back(
      {Ligne, Genre, Texte, stocke, QString::number(Genre) + u':' + CleDe(Genre, stocke), CleDe(Genre, Texte)});
}

// Two students whose names and first names the base would hold alike would be one, or two it
// cannot tell apart.
void AjouterEleveDuFichier(std::vector<NomDuFichier>& Noms, int Ligne, const QString& Nom, const QString& Prenom) {
  const QString nom = Coupe(NomEleve, Nom), prenom = Coupe(PrenomEleve, Prenom);
  const auto qui = [](const QString& n, const QString& p) { return p.isEmpty() ? n : n + u' ' + p; };
  NomDuFichier e{Ligne,
                 NomEleve,
                 qui(Nom, Prenom),
                 qui(nom, prenom),
                 QString::number(NomEleve) + u':' + CleNom(nom) + u'\n' + CleNom(prenom),
                 CleNom(Nom) + u'\n' + CleNom(Prenom)};
  e.NomLong = nom.size() < Nom.size();
  e.PrenomLong = prenom.size() < Prenom.size();
  Noms.push_back(e);
}

// The names a students line looks up or stores (a line without a name stores none).
void NomsDeLigneEleve(const LigneEleve& c, int Ligne, std::vector<NomDuFichier>& Noms) {
  if (c[Nom].isEmpty()) return;
  AjouterEleveDuFichier(Noms, Ligne, c[Nom], c[Prenom]);
  std::vector<std::pair<int, GenreNom>> champs = {
      {Classe, NomClasse},           {DernClasse, NomClasse},       {Lieu, NomLieu},
      {Nation, NomNationalite},      {DernEtb, NomEtablissement},   {EtbPrece, NomEtablissement},
      {Formation, NomFormation},     {DernForma, NomFormation},     {Qualite, NomRegime},
      {Transport, NomStatut},
  };
  if (AResponsables(c)) champs.insert(champs.end(), {{Resp1Civil, NomCivilite}, {Resp2Civil, NomCivilite}});
  for (int rang = 0; rang < 6; ++rang) champs.emplace_back(Option1 + rang, NomMatiere);
  for (const auto& [champ, genre] : champs) AjouterNomDuFichier(Noms, Ligne, genre, c[static_cast<std::size_t>(champ)]);
}

// The student and the groups a links line names.
void NomsDeLigneLiens(const QStringList& Champs, int Ligne, std::vector<NomDuFichier>& Noms) {
  if (Champs.value(0).isEmpty() || Champs.value(1).isEmpty()) return;
  AjouterEleveDuFichier(Noms, Ligne, Champs[0], Champs[1]);
  for (qsizetype i = 3; i < Champs.size(); ++i) AjouterNomDuFichier(Noms, Ligne, NomGroupe, Champs[i]);
}

// Why the line of name n is refused: the different names of the file (Differents, the first of
// each) that the base would hold as the one n gives.
QString NomsConfondus(const NomDuFichier& n, const std::vector<std::size_t>& Differents,
                      const std::vector<NomDuFichier>& Noms, uint8_t Genre) {
  QStringList autres;
  bool nomLong = false, prenomLong = false;
  for (std::size_t j : Differents) {
    const NomDuFichier& a = Noms[j];
    nomLong = nomLong || a.NomLong;
    prenomLong = prenomLong || a.PrenomLong;
    if (a.Entier == n.Entier) continue;
    autres << Utf8("« ") + a.Texte +
                  (a.Ligne == n.Ligne ? Utf8(" » (même ligne)") : Utf8(" » (ligne ") + QString::number(a.Ligne) + u')');
  }
  QString liste = Utf8("« ") + n.Texte + Utf8(" »");
  for (qsizetype i = 0; i < autres.size(); ++i)
    liste += (i + 1 < autres.size() ? Utf8(", ") : Utf8(" et ")) + autres[i];
  const QString nom = QString::number(Descriptions[NomEleve].Longueur),
                prenom = QString::number(Descriptions[PrenomEleve].Longueur);
  if (n.Genre != NomEleve)
    return Utf8(Descriptions[n.Genre].Les) + u' ' + liste + Utf8(" deviendraient ") +
           Utf8(Descriptions[n.Genre].LeMeme) + Utf8(" « ") + n.Stocke + Utf8(" » (") +
           QString::number(Descriptions[n.Genre].Longueur) + Utf8(" caractères au plus).");
  const QString precision = nomLong && prenomLong ? nom + Utf8(" caractères au plus pour le nom, ") + prenom +
                                                        Utf8(" pour le prénom")
                            : nomLong ? nom + Utf8(" caractères au plus pour le nom")
                                      : prenom + Utf8(" caractères au plus pour le prénom");
  return Utf8("les élèves ") + liste +
         (Genre == ImportLiensGroupes ? Utf8(" désigneraient") : Utf8(" deviendraient")) + Utf8(" le même élève « ") +
         n.Stocke + Utf8(" » (") + precision + Utf8(").");
}

NomsImport::NomsImport(const QString& Texte, uint8_t Genre, QChar Separateur, bool SauterTitre,
                       const std::vector<int>& Champs) {
  std::vector<NomDuFichier> noms;
  TLecteurImport lecteur(Texte, Separateur);
  int ligne = 0;
  if (SauterTitre && !lecteur.Fin()) {
    lecteur.LireLigne(0);
    ++ligne;
  }
  while (!lecteur.Fin()) {
    ++ligne;
    if (Genre == ImportEleves)
      NomsDeLigneEleve(RangerLigneEleve(lecteur.LireLigne(static_cast<int>(Champs.size())), Champs), ligne, noms);
    else
      NomsDeLigneLiens(lecteur.LireLigne(), ligne, noms);
  }
  // The different whole names that fall on each stored name, the first of each.
  QHash<QString, std::vector<std::size_t>> differents;
  for (std::size_t i = 0; i < noms.size(); ++i) {
    std::vector<std::size_t>& d = differents[noms[i].Cle];
    if (std::none_of(d.cbegin(), d.cend(), [&](std::size_t j) { return noms[j].Entier == noms[i].Entier; }))
      d.push_back(i);
  }
  for (const NomDuFichier& n : noms) {
    const std::vector<std::size_t>& d = *differents.constFind(n.Cle);
    if (d.size() > 1 && Refus.count(n.Ligne) == 0) Refus[n.Ligne] = NomsConfondus(n, d, noms, Genre);
  }
  NomsDeLImport = this;
}

}  // namespace

QStringList CaracteresRefusesImport(const QString& Texte, uint8_t Genre, QChar Separateur, bool SauterTitre, int Maximum) {
  QStringList refus;
  if (CaractereHorsAnsi(Texte).isEmpty()) return refus;
  const QStringList titres =
      Genre == ImportEleves ? TitresChampsImport()
                            : QStringList{Utf8("Nom"), Utf8("Prénom"), Utf8("Date de naissance")};
  TLecteurImport lecteur(Texte, Separateur);
  int ligne = 0;
  if (SauterTitre && !lecteur.Fin()) {
    lecteur.LireLigne(0);
    ++ligne;
  }
  while (!lecteur.Fin() && refus.size() < Maximum) {
    ++ligne;
    const QStringList champs = lecteur.LireLigne(Genre == ImportEleves ? static_cast<int>(titres.size()) : -1);
    for (qsizetype k = 0; k < champs.size() && refus.size() < Maximum; ++k) {
      const QString c = CaractereHorsAnsi(champs[k]);
      if (c.isEmpty()) continue;
      const QString champ = k < titres.size() ? titres[k] : (Genre == ImportEleves ? QString() : Utf8("Groupe"));
      refus << Utf8("Ligne ") + QString::number(ligne) + Utf8(" : ") + MessageCaractereHorsAnsi(c, champ);
    }
  }
  return refus;
}

int32_t ImporterTexte(const QString& TexteLu, uint8_t Genre, QChar Separateur, bool SauterTitre,
                      const std::function<void(int)>& Progression, QStringList* NonFaites, QStringList* Coupes) {
  // Names are looked up and compared as the base holds them: composed.
  const QString Texte = TexteLu.normalized(QString::NormalizationForm_C);
  if (!CaracteresRefusesImport(Texte, Genre, Separateur, SauterTitre, 1).isEmpty()) return 0;
  const int32_t total = CompterLignesImport(Texte, SauterTitre);
  TLecteurImport lecteur(Texte, Separateur);
  if (SauterTitre && !lecteur.Fin()) lecteur.LireLigne(0);
  const std::vector<int> champs = Genre == ImportEleves ? ChampsImportChoisis() : std::vector<int>{};
  // A line that stops the import leaves the base as it was before the first one.
  GardeBaseImport garde;
  // Two names of the file that the base would hold as one refuse their lines before any is applied.
  NomsImport noms(Texte, Genre, Separateur, SauterTitre, champs);
  int32_t appliquees = 0, faites = 0;
  GrouperEcritures([&] {
    while (!lecteur.Fin()) {
      bool ok = false;
      QString raison;
      noms.Ligne = faites + 1 + (SauterTitre ? 1 : 0);
      if (Genre == ImportEleves) {
        const LigneEleve ligne = RangerLigneEleve(lecteur.LireLigne(static_cast<int>(champs.size())), champs);
        ok = !noms.Refuser(noms.Ligne, raison) && ImporterLigneEleve(ligne, &raison);
      } else {
        const QStringList ligne = lecteur.LireLigne();
        ok = !noms.Refuser(noms.Ligne, raison) && ImporterLigneLiens(ligne, &raison);
      }
      if (ok) ++appliquees;
      ++faites;
      // Every line not applied is told.
      if (!ok && NonFaites != nullptr)
        *NonFaites << Utf8("Ligne ") + QString::number(faites + (SauterTitre ? 1 : 0)) + Utf8(" : ") +
                          (raison.isEmpty() ? Utf8("la ligne n'a pas pu être appliquée.") : raison);
      if (Progression && total > 0) Progression(std::min(100, faites * 100 / total + 1));
    }
  });
  garde.Valider();
  if (Coupes != nullptr) *Coupes = noms.Coupes;
  return appliquees;
}

QString MessageLignesNonFaites(const QStringList& NonFaites) {
  if (NonFaites.isEmpty()) return QString();
  const qsizetype n = NonFaites.size();
  // A long list is cut: the first lines tell what to mend.
  constexpr qsizetype Montrees = 10;
  QString t = QString::number(n) + (n < 2 ? Utf8(" ligne n'a pas été importée :") : Utf8(" lignes n'ont pas été importées :"));
  for (qsizetype i = 0; i < n && i < Montrees; ++i) t += u'\n' + NonFaites[i];
  if (n > Montrees) t += Utf8("\n...");
  return t;
}

QString MessageNomsCoupes(const QStringList& Coupes) {
  if (Coupes.isEmpty()) return QString();
  const qsizetype n = Coupes.size();
  return QString::number(n) +
         (n < 2 ? Utf8(" nom trop long a été coupé :\n") : Utf8(" noms trop longs ont été coupés :\n")) +
         Coupes.join(u'\n');
}

QString MessageFinImport(uint8_t Genre, int32_t N) {
  if (Genre == ImportEleves) {
    if (N == 0) return Utf8("Aucun article n'a été créé !");
    return QString::number(N) + Utf8(" article") + (N < 2 ? Utf8(" a pu être créé !") : Utf8("s ont pu être créés !"));
  }
  if (N == 0) return Utf8("Aucun élève n'a été traité !");
  return QString::number(N) + Utf8(" élève") + (N < 2 ? Utf8(" a pu être traité !") : Utf8("s ont pu être traités !"));
}
