// The record callbacks of F_MEN.DBF (teaching services), F_ENMEN.DBF (grading services with
// sub-subjects and coefficients), F_ENCT.DBF (assignments) and F_ENCN.DBF (grades).
#include "KalCalcul.h"
#include "KalClasse.h"
#include "KalCoefficientGeneral.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalImportGEP.h"
#include "KalImportGEPOutils.h"
#include "KalMatiere.h"
#include "KalNoteDEleve.h"
#include "KalPeriode.h"
#include "KalRelationDevoirService.h"
#include "KalRelationGroupeEleve.h"
#include "KalService.h"
#include "KalSousMatiere.h"
#include "KalTablesGEP.h"
#include "TableInd.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <vector>

namespace {

// The base subject of the working row current in TableMatieresGEP.
bool MatiereDeLaLigne() {
  // The label and the code are both set before the search on key 2. On success TableMatieres stays
  // on the record found, and the callers read its number with NumeroEnregistrement.
  ViderMatiere(*TableMatieres);
  TableMatieres->Libelle = TableMatieresGEP->Libelle.Vue();
  TableMatieres->Code = TableMatieresGEP->MATIMN.Vue();
  ChercherCle(TableMatieres, 2);
  return StatutTable == StatutTrouve;
}

// On success the working row stays current, and MatiereDeLaLigne reads its label and code, so the
// two must run in this order.
bool ChercherMatiereGEP(std::string_view Code) {
  Effacer(TableMatieresGEP);
  TableMatieresGEP->MATIMN = Code;
  ChercherCle(TableMatieresGEP, 1);
  return StatutTable == StatutTrouve;
}

// Returns a copy, built before the guard is destroyed, so the caller can compare fields without
// working on the shared TableServices buffer.
TypeService Service(uint32_t Numero) {
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, Numero);
  return *TableServices;
}

// The sub-subject of MATISOU under the current subject; 0 when it is empty.
uint32_t SousMatiereGEP(TypeFichierDBase& Fichier) {
  // TableMatieres must already be on the parent subject. Both callers see to that by calling
  // TrouverMatiereGEP first.
  const std::string sous = TexteGEP(Fichier, "MATISOU");
  if (sous.empty()) return 0;
  return ChercherOuAjouterSousMatiere(AnsiVersQString(sous));
}

void AjouterCoefficientGeneralGEP(uint32_t Matiere, uint32_t Classe, int16_t Coefficient) {
  ViderCoefficientGeneral(*TableCoefficientsGeneraux);
  TableCoefficientsGeneraux->Coefficient = Coefficient;
  AjouterCoefficientGeneral(Matiere, 0, Classe);
}

// Index counts from 0, as PeriodeDeENPPNO gives it. The result is 0 when no period has that type
// and rank.
uint32_t PeriodeDe(uint8_t Type, uint8_t Index) {
  ViderPeriode(*TablePeriodes);
  TablePeriodes->TypeNotation = Type;
  TablePeriodes->Rang = Index;
  ChercherCle(TablePeriodes, 4);
  return StatutTable == StatutTrouve ? NumeroEnregistrement(TablePeriodes) : 0;
}

// std::from_chars ignores the locale but refuses a leading '+', which is why one is removed; a
// lone "+" is kept and fails. The end pointer must reach the end of the text, so "12abc" throws,
// and the isfinite test refuses "inf" and "nan", which from_chars accepts.
double ReelAvecPoint(const std::string& Texte) {
  std::string_view t(Texte);
  if (t.size() > 1 && t.front() == '+') t.remove_prefix(1);
  double v = 0;
  auto [fin, erreur] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || erreur != std::errc() || fin != t.data() + t.size() || !std::isfinite(v))
    throw EConvertError(QStringLiteral("'%1' n'est pas une valeur en virgule flottante correcte")
                            .arg(AnsiVersQString(Texte))
                            .toStdString());
  return v;
}

}  // namespace

// The full code is tried first, so a subject whose own code ends in 'O' wins. Otherwise one final
// 'O' and the spaces before it are dropped: "AB O" is searched again as "AB". On success
// TableMatieres is on the base subject.
bool TrouverMatiereGEP(std::string_view Code) {
  if (Code.empty()) return false;
  if (!ChercherMatiereGEP(Code)) {
    if (Code.back() != 'O') return false;
    Code.remove_suffix(1);
    while (!Code.empty() && Code.back() == ' ') Code.remove_suffix(1);
    if (Code.empty() || !ChercherMatiereGEP(Code)) return false;
  }
  return MatiereDeLaLigne();
}

// "T2" gives type 1 and index 1, "S1" gives type 2 and index 0, and an empty text or another first
// letter gives type 3 and index 0. "T" or "T0" returns false with Type already set, so the outputs
// count only when the result is true.
bool PeriodeDeENPPNO(std::string_view ENPPNO, uint8_t& Type, uint8_t& Index) {
  Index = 0;
  if (ENPPNO.empty() || (ENPPNO.front() != 'T' && ENPPNO.front() != 'S')) {
    Type = 3;
    return true;
  }
  Type = ENPPNO.front() == 'T' ? 1 : 2;
  if (ENPPNO.size() < 2 || ENPPNO[1] < '1' || ENPPNO[1] > '9') return false;
  Index = static_cast<uint8_t>(ENPPNO[1] - '1');
  return true;
}

// A text that starts with a letter goes to TexteEnNote as it is. For numbers, "12,5" becomes
// "12.5", but a text with both signs keeps its comma and makes ReelAvecPoint throw. Outside 0 to
// 20 the result is the marker NoteGEPHorsLimites, which callers must test before storing.
int16_t NoteGEP(const std::string& Texte) {
  const QString t = AnsiVersQString(Texte);
  if (!t.isEmpty() && t.at(0).isLetter()) return TexteEnNote(t);
  // "." is the export's decimal point whatever the user's locale; "," is taken as well.
  std::string nombre = Texte;
  if (const std::size_t virgule = nombre.find(','); virgule != std::string::npos && nombre.find('.') == std::string::npos)
    nombre[virgule] = '.';
  const double x = ReelAvecPoint(nombre);
  if (x < 0 || x > 20) return NoteGEPHorsLimites;
  return ReelEnNote(x);
}

// Maximum is in hundredths, while the result is in the unit of ReelEnValeur, where the callers
// write 1.00 as 256. With 12799 the highest value taken is 127.99, about 32765 in that unit, which
// still fits the int16_t of ImporterF_ENMEN. The result -1 means refused.
int32_t CoefficientGEP(const std::string& Texte, int32_t Maximum) {
  const double x = ReelAvecPoint(Texte);
  const double centiemes = std::round(x * 100);
  if (x < 0 || centiemes > Maximum) return -1;
  return static_cast<int32_t>(ReelEnValeur(x));
}

// TableEleves must be on the student. One assignment and period can have several rows, for
// different classes or groups, so the rows of equal key are walked until one fits. On true,
// TableDevoirsGEP stays on that row, and ImporterF_ENCN takes its Devoir from there.
bool EleveConcerneParDevoirGEP(std::string_view ENCTNO, std::string_view ENPPNO) {
  const uint32_t classe = TableEleves->Annees[1].Classe;
  Effacer(TableDevoirsGEP);
  TableDevoirsGEP->ENCTNO = ENCTNO;
  TableDevoirsGEP->ENPPNO = ENPPNO;
  // Moving through the table overwrites its buffer, so the key is compared with this copy.
  const TypeDevoirGEP cle = *TableDevoirsGEP;
  ChercherCle(TableDevoirsGEP, 1);
  while (StatutTable > StatutAucun && TableDevoirsGEP->ENCTNO.Vue() == cle.ENCTNO.Vue() &&
         TableDevoirsGEP->ENPPNO.Vue() == cle.ENPPNO.Vue()) {
    if (TableDevoirsGEP->PourGroupe ? EleveDansGroupe(TableDevoirsGEP->ClasseOuGroupe)
                                    : TableDevoirsGEP->ClasseOuGroupe == classe)
      return true;
    EnregistrementSuivant(TableDevoirsGEP, 1);
  }
  return false;
}

// All paths return false, including the one that adds a service, so the result says nothing about
// success. The same holds for the other three callbacks.
bool ImporterF_MEN(TypeFichierDBase& Fichier) {
  TypeService s;
  ViderService(s);
  const std::string code = TexteGEP(Fichier, "MATIMN");
  if (code.empty() || !ChercherMatiereGEP(code) || !MatiereDeLaLigne()) return false;
  s.Matiere = NumeroEnregistrement(TableMatieres);
  s.Professeur = ProfesseurGEP(TexteGEP(Fichier, "NUMIND"));
  if (s.Professeur == 0) return false;
  const std::string genre = TexteGEP(Fichier, "ELSTTY");
  const std::string nom = TexteGEP(Fichier, "ELSTCO");
  // "D" makes ELSTCO a class name; any other value makes it a group name.
  if (genre == "D") {
    const uint32_t classe = ClasseNommee(nom);
    if (classe == 0) return false;
    *TableServices = s;
    AjouterService(classe, 0);
  } else {
    const uint32_t groupe = GroupeNomme(nom);
    if (groupe == 0) return false;
    *TableServices = s;
    AjouterService(0, groupe);
  }
  return false;
}

bool ImporterF_ENMEN(TypeFichierDBase& Fichier) {
  TypeService s;
  ViderService(s);
  if (!TrouverMatiereGEP(TexteGEP(Fichier, "MATIDP"))) return false;
  const uint32_t m = NumeroEnregistrement(TableMatieres);
  s.Matiere = m;
  const uint32_t ss = SousMatiereGEP(Fichier);
  if (ss != 0) {
    // From here s describes the sub-subject, while m keeps the parent subject for the loop below.
    s.EstService = 0;
    s.Matiere = ss;
  }
  const std::string divcod = TexteGEP(Fichier, "DIVCOD");
  if (divcod.empty()) return false;
  s.Classe = ClasseNommee(divcod);
  if (s.Classe == 0) return false;
  const std::string grocod = TexteGEP(Fichier, "GROCOD");
  if (!grocod.empty()) {
    s.Groupe = GroupeNomme(grocod);
    if (s.Groupe == 0) return false;
  }
  const std::string numind = TexteGEP(Fichier, "NUMIND");
  if (!numind.empty()) {
    s.Professeur = ProfesseurGEP(numind);
    if (s.Professeur == 0) return false;
  }
  const std::string texte = TexteGEP(Fichier, "MATICOEF");
  // An empty MATICOEF leaves 0, which is not the neutral 256, so a general coefficient of 0 is
  // still written.
  int32_t c = 0;
  if (!texte.empty()) {
    c = CoefficientGEP(texte, 12799);
    if (c < 0) {
      // Kept at 1.00 and without a general coefficient.
      RefusGEP.Compter(&RefusImportGEP::Coefficients);
      c = 256;
    }
  }
  const auto coefficient = static_cast<int16_t>(c);

  // p receives the service of the parent subject when the row has a sub-subject.
  uint32_t e = 0, p = 0;
  for (uint32_t numero : ServicesVivantsDe(s.Classe, s.Groupe)) {
    const TypeService x = Service(numero);
    if (x.EstService == s.EstService && x.Matiere == s.Matiere && (s.Professeur == 0 || x.Professeur == s.Professeur)) {
      // 256 is 1.00, for which no general coefficient is written.
      if (x.EstService != 0 && c != 256) AjouterCoefficientGeneralGEP(x.Matiere, x.Classe, coefficient);
    } else if (x.EstService != 0 && x.Matiere == m) {
      (ss != 0 ? p : e) = numero;
      // A sub-subject row without a teacher borrows the one of the parent service.
      if (s.Professeur == 0) s.Professeur = x.Professeur;
    } else if (x.EstService == 0 && ss != 0 && x.Matiere == ss) {
      e = numero;
    }
  }
  // A row still without a teacher adds no service, though the loop may already have updated
  // general coefficients.
  if (s.Professeur == 0) return false;
  if (s.EstService == 0) {
    // A sub-service is added only under an existing parent; unlike ImporterF_ENCT, this callback
    // creates none.
    if (e == 0 && p != 0) AjouterSousService(p, ss, coefficient, true, true);
    return false;
  }
  const uint32_t classe = s.Classe, groupe = s.Groupe;
  *TableServices = s;
  // A group service is added under the group alone, yet its general coefficient goes to the class.
  const bool ajoute = groupe != 0 ? AjouterService(0, groupe) : AjouterService(classe, 0);
  if (ajoute && c != 256) AjouterCoefficientGeneralGEP(m, classe, coefficient);
  return false;
}

bool ImporterF_ENCT(TypeFichierDBase& Fichier) {
  if (!TrouverMatiereGEP(TexteGEP(Fichier, "MATIDP"))) return false;
  const uint32_t m = NumeroEnregistrement(TableMatieres);
  const uint32_t ss = SousMatiereGEP(Fichier);
  const uint32_t c = ClasseNommee(TexteGEP(Fichier, "DIVCOD"));
  if (c == 0) return false;
  uint32_t g = 0;
  if (TexteGEP(Fichier, "ELSTTY") == "G") {
    g = GroupeNomme(TexteGEP(Fichier, "ELSTCO"));
    if (g == 0) return false;
  }
  // a is the service that will carry the assignment: the sub-service if the row has a sub-subject,
  // otherwise the subject's own. p is the parent, used only with a sub-subject.
  uint32_t a = 0, p = 0;
  for (uint32_t numero : ServicesVivantsDe(c, g)) {
    const TypeService x = Service(numero);
    if (x.EstService != 0 && x.Matiere == m)
      (ss != 0 ? p : a) = numero;
    else if (x.EstService == 0 && ss != 0 && x.Matiere == ss)
      a = numero;
  }
  const std::string enctno = TexteGEP(Fichier, "ENCTNO"), enppno = TexteGEP(Fichier, "ENPPNO");
  // The period first: a row that names none changes nothing.
  uint8_t type = 0, index = 0;
  uint32_t periode = 0;
  if (PeriodeDeENPPNO(enppno, type, index)) periode = PeriodeDe(type, index);
  // Without a sub-subject a missing service is not created, and the row is dropped without being
  // counted.
  if (a == 0 && ss == 0) return false;
  if (periode == 0) {
    RefusGEP.Compter(&RefusImportGEP::Periodes);
    return false;
  }
  if (a == 0) {
    if (p == 0) {
      // The missing parent gets only its subject, and is added to the group if there is one,
      // otherwise to the class.
      ViderService(*TableServices);
      TableServices->Matiere = m;
      if (!(g != 0 ? AjouterService(0, g) : AjouterService(c, 0))) return false;
      p = NumeroEnregistrement(TableServices);
    }
    if (!AjouterSousService(p, ss, 256, true, true)) return false;
    a = NumeroEnregistrement(TableServices);
  }

  Effacer(TableDevoirsGEP);
  TableDevoirsGEP->ENCTNO = enctno;
  TableDevoirsGEP->ENPPNO = enppno;
  TableDevoirsGEP->PourGroupe = g != 0;
  TableDevoirsGEP->ClasseOuGroupe = g != 0 ? g : c;
  const TypeDevoirGEP cle = *TableDevoirsGEP;
  // The add doubles as the duplicate test. If it succeeds, the assignment is new and gets created;
  // if not, the key is put back and Devoir is read from the row already there.
  AjouterEnregistrement(TableDevoirsGEP);
  uint32_t devoir = 0;
  if (StatutTable == StatutTrouve) {
    // The row number is kept so that Devoir can be written back after the assignment is added. A
    // refused assignment leaves 0 there, which makes ImporterF_ENCN skip its grades.
    const uint32_t rangee = NumeroEnregistrement(TableDevoirsGEP);
    TypeDevoir d;
    ViderDevoir(d);
    d.Service = a;
    {
      GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
      AllerAEnregistrement(TableServices, a);
      // The assignment may be attached to the service this call moves to, but the relation added
      // at the end still uses a.
      if (AllerServiceDuGroupe()) d.Service = NumeroEnregistrement(TableServices);
    }
    TypeDate date = 0;
    DBase2Date(Fichier, "ENCTDAT", date);
    d.Date = date;
    double coefficient = 0;
    DBase2Numerique(Fichier, "ENCTCOEF", coefficient);
    // The limit is in hundredths: 255.99 passes, while 256 is counted as refused and replaced by
    // 1.
    if (coefficient < 0 || std::round(coefficient * 100) > 25599) {
      RefusGEP.Compter(&RefusImportGEP::Coefficients);
      coefficient = 1;
    }
    d.Coefficient = ReelEnValeur(coefficient);
    *TableDevoirs = d;
    if (AjouterDevoir()) devoir = NumeroEnregistrement(TableDevoirs);
    AllerAEnregistrement(TableDevoirsGEP, rangee);
    TableDevoirsGEP->Devoir = devoir;
    ModifierEnregistrement(TableDevoirsGEP);
  } else {
    *TableDevoirsGEP = cle;
    ChercherCle(TableDevoirsGEP, 1);
    if (StatutTable == StatutTrouve) devoir = TableDevoirsGEP->Devoir;
  }
  if (devoir == 0) return false;
  {
    GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
    FixerNotationClasseImportee(c, type);
  }
  ViderRelationDevoirService(*TableRelationsDevoirService);
  // Reached for new and known assignments alike, so a repeated row links the existing assignment
  // to its own service and period.
  AjouterRelationDevoirService(devoir, a, periode);
  return false;
}

bool ImporterF_ENCN(TypeFichierDBase& Fichier) {
  const std::string noet = TexteGEP(Fichier, "ELENOET");
  if (noet.empty()) return false;
  const auto numero = static_cast<uint32_t>(EntierDecimal(noet));
  // A number of two students of the export names neither; 0 is no number.
  if (numero == 0 || RefusGEP.NumerosEnDouble.contains(numero)) return false;
  Effacer(TableElevesGEP);
  TableElevesGEP->ELENOET = numero;
  ChercherCle(TableElevesGEP, 2);
  if (StatutTable != StatutTrouve || TableElevesGEP->Eleve == 0) return false;
  const uint32_t eleve = TableElevesGEP->Eleve;
  // The student must be current before EleveConcerneParDevoirGEP, which reads the class from
  // TableEleves.
  AllerAEnregistrement(TableEleves, eleve);
  if (StatutTable != StatutTrouve) return false;
  if (!EleveConcerneParDevoirGEP(TexteGEP(Fichier, "ENCTNO"), TexteGEP(Fichier, "ENPPNO"))) return false;
  // Read from the row on which the call above stopped, so no other search in TableDevoirsGEP may
  // come between.
  const uint32_t devoir = TableDevoirsGEP->Devoir;
  const std::string texte = TexteGEP(Fichier, "ENCNOTE");
  if (texte.empty() || devoir == 0) return false;
  const int16_t note = NoteGEP(texte);
  // A grade outside 0 to 20 is counted and not stored; an empty one was dropped above without
  // being counted.
  if (note == NoteGEPHorsLimites) {
    RefusGEP.Compter(&RefusImportGEP::Notes);
    return false;
  }
  ViderNoteDEleve(*TableNotesDEleve);
  TableNotesDEleve->Eleve = eleve;
  TableNotesDEleve->Devoir = devoir;
  TableNotesDEleve->Note = note;
  AjouterNoteDEleve();
  return false;
}
