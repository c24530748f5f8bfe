// A new base with a few classes, students, a group, a teacher and a subject, for the tests of
// services, periods and their settings.
#pragma once

#include "BaseExemple.h"

#include "KalRelationProfMetaMatiere.h"

#include <algorithm>
#include <deque>
#include <iterator>

// Answers the questions in turn (mrOk once the list is used up) and keeps every text.
class InteractionReponses : public InteractionScriptee {
 public:
  // Taken from the front, one per message, so a test queues its answers in the order the questions
  // come.
  std::deque<int32_t> Reponses;
  std::vector<EnsembleBoutons> BoutonsMontres;
  int32_t AfficherMessage(bool Afficher, const QString& Message, const QString& Titre, uint8_t Genre,
                          EnsembleBoutons Boutons, int32_t Aide) override {
    // The inherited call is made for what it records of the message; its return value is dropped,
    // since the answer comes from Reponses.
    InteractionScriptee::AfficherMessage(Afficher, Message, Titre, Genre, Boutons, Aide);
    BoutonsMontres.push_back(Boutons);
    if (Reponses.empty()) return mrOk;
    int32_t r = Reponses.front();
    Reponses.pop_front();
    return r;
  }
};

// The fields hold record numbers as returned by Inserer, not identifiers: Yann is where the
// student with identifier 100 was stored. They stay 0 until Creer has run, so Creer comes before
// any helper that is given one of them.
struct EcoleServices {
  uint32_t Seconde = 0, Premiere = 0;
  uint32_t ClasseA = 0, ClasseB = 0, ClasseC = 0;
  uint32_t Martin = 0, Durand = 0;
  uint32_t Langues = 0, Anglais = 0, Oral = 0;
  uint32_t Yann = 0, Maiwenn = 0, Loic = 0;
  uint32_t Latin = 0;

  // Parents are inserted before their children, because a child stores the record number its
  // parent's insert returned: levels before classes, Langues before Anglais, Anglais before Oral,
  // classes before students.
  void Creer() {
    ReinitialiserEtat();
    NouvelleBase();
    auto niv = Zero<TypeNiveau>();
    niv.Identifiant = 50;
    niv.Nom = "2nde";
    Seconde = Inserer(TableNiveaux, niv);
    niv.Identifiant = 51;
    niv.Nom = "1ere";
    Premiere = Inserer(TableNiveaux, niv);
    ClasseA = Classe(60, "2nde A", Seconde);
    ClasseB = Classe(61, "2nde B", Seconde);
    ClasseC = Classe(62, "1ere C", Premiere);
    auto prof = Zero<TypeProfesseur>();
    // Record 1 is the school's own.
    if (NombreProfesseurs() == 0) {
      // This unnamed record only takes the first place, so that Martin does not land on record 1.
      prof.Identifiant = 69;
      Inserer(TableProfesseurs, prof);
    }
    prof.Identifiant = 70;
    prof.Nom = "Martin";
    Martin = Inserer(TableProfesseurs, prof);
    prof.Identifiant = 71;
    prof.Nom = "Durand";
    Durand = Inserer(TableProfesseurs, prof);
    auto meta = Zero<TypeMetaMatiere>();
    meta.Identifiant = 80;
    meta.Nom = "Langues";
    meta.Couleur = 0x00FF00;
    Langues = Inserer(TableMetaMatieres, meta);
    auto mat = Zero<TypeMatiere>();
    mat.Identifiant = 90;
    mat.Code = "ANG";
    mat.Libelle = "Anglais";
    mat.MetaMatiere = Langues;
    Anglais = Inserer(TableMatieres, mat);
    auto sm = Zero<TypeSousMatiere>();
    sm.Identifiant = 95;
    sm.Matiere = Anglais;
    sm.Libelle = "Oral";
    Oral = Inserer(TableSousMatieres, sm);
    Yann = Eleve(100, "Yann", ClasseA);
    Maiwenn = Eleve(101, "Maïwenn", ClasseB);
    Loic = Eleve(102, "Loïc", ClasseC);
    auto gro = Zero<TypeGroupe>();
    gro.Identifiant = 110;
    gro.Nom = "Latin";
    Latin = Inserer(TableGroupes, gro);
    // The inserts above use identifiers chosen by hand, so each counter is raised to the highest
    // one used in its section. With students 100 to 102 it holds 102, and the next increment gives
    // the unused 103.
    DerniersIdentifiants[SectionNiveaux] = 51;
    DerniersIdentifiants[SectionClasses] = 62;
    DerniersIdentifiants[SectionProfesseurs] = 71;
    DerniersIdentifiants[SectionMetaMatieres] = 80;
    DerniersIdentifiants[SectionMatieres] = 90;
    DerniersIdentifiants[SectionSousMatieres] = 95;
    DerniersIdentifiants[SectionEleves] = 102;
    DerniersIdentifiants[SectionGroupes] = 110;
  }

  uint32_t Classe(uint32_t Id, const char* Nom, uint32_t Niveau) {
    auto c = Zero<TypeClasse>();
    c.Identifiant = Id;
    c.Nom = Nom;
    c.Niveau = Niveau;
    // The same notation type that ChoisirPremierTrimestre selects, so its chosen period applies to
    // these classes.
    c.TypeNotation = 1;
    return Inserer(TableClasses, c);
  }

  // The students made here share one surname, so only the first name tells them apart; give a
  // different one at each call.
  uint32_t Eleve(uint32_t Id, const char* Prenom, uint32_t Classe) {
    auto e = Zero<TypeEleve>();
    e.Identifiant = Id;
    e.Nom = "Le Gall";
    e.Prenoms = Prenom;
    e.Annees[1].Classe = Classe;
    return Inserer(TableEleves, e);
  }

  // The subject "Maths" (code "MAT") in that group of subjects (0: none).
  static uint32_t MatiereMaths(uint32_t MetaMatiere = 0) {
    // The identifier is fixed, just after the 90 of Anglais, which allows for one call per base.
    auto m = Zero<TypeMatiere>();
    m.Identifiant = 91;
    m.Code = "MAT";
    m.Libelle = "Maths";
    m.MetaMatiere = MetaMatiere;
    return Inserer(TableMatieres, m);
  }
  // A subject with these sub-subjects, stored through the model operations.
  static uint32_t MatiereAvecSousMatieres(const char* Libelle, const char* Code, std::initializer_list<const char*> Noms) {
    // AjouterMatiere stores what the table's buffer holds, so the buffer is emptied first and then
    // filled.
    ViderMatiere(*TableMatieres);
    TableMatieres->Libelle = Libelle;
    TableMatieres->Code = Code;
    EXPECT_TRUE(AjouterMatiere(0x0000FFFFu, false));
    // Read at once, while the new subject is still the current record; each sub-subject below
    // needs it as its parent.
    const uint32_t m = NumeroEnregistrement(TableMatieres);
    for (const char* n : Noms) {
      // Emptied at each round so that nothing of the previous sub-subject is carried into the
      // next.
      ViderSousMatiere(*TableSousMatieres);
      TableSousMatieres->Libelle = n;
      EXPECT_TRUE(AjouterSousMatiere(m));
    }
    return m;
  }
  // Eleve a member of Classe, with no end.
  static void Membre(uint32_t Id, uint32_t Classe, uint32_t Eleve) {
    // The identifier comes from the caller and the section's counter is left alone, unlike in
    // DansGroupe; the caller keeps it unique.
    auto r = Zero<TypeRelationClasseEleve>();
    r.Identifiant = Id;
    r.Classe = Classe;
    r.Eleve = Eleve;
    r.Fin = FinAppartenanceOuverte;
    Inserer(TableRelationsClasseEleve, r);
  }

  // The civility of that label, added when the new base has none.
  static uint32_t Civilite(uint32_t Id, const char* Libelle) {
    // A match leaves the table on the record found, which is why its number can be read straight
    // away. The walk ends when StatutTable is no longer positive.
    for (PremierEnregistrement(TableCivilites, 1); StatutTable > 0; EnregistrementSuivant(TableCivilites, 1))
      if (TableCivilites->Libelle.EnQString() == QString::fromUtf8(Libelle)) return NumeroEnregistrement(TableCivilites);
    auto c = Zero<TypeCivilite>();
    c.Identifiant = Id;
    c.Libelle = Libelle;
    return Inserer(TableCivilites, c);
  }

  uint32_t DansGroupe(uint32_t Eleve, uint32_t Groupe) {
    auto r = Zero<TypeRelationGroupeEleve>();
    // The counter holds the last identifier given, so it is raised first and the record takes the
    // new value.
    r.Identifiant = static_cast<uint32_t>(++DerniersIdentifiants[SectionRelationsGroupeEleve]);
    r.Groupe = Groupe;
    r.Eleve = Eleve;
    return Inserer(TableRelationsGroupeEleve, r);
  }

  uint32_t LienGroupeClasse(uint32_t Groupe, uint32_t Classe) {
    auto r = Zero<TypeRelationGroupeClasse>();
    r.Identifiant = static_cast<uint32_t>(++DerniersIdentifiants[SectionRelationsGroupeClasse]);
    r.Groupe = Groupe;
    r.Classe = Classe;
    return Inserer(TableRelationsGroupeClasse, r);
  }

  // A service of Anglais for the teacher; its record number, 0 when refused.
  static uint32_t Service(uint32_t Professeur, uint32_t Matiere, uint32_t Classe, uint32_t Groupe) {
    // Subject and teacher are read from the buffer while class and group go in as arguments, so
    // the buffer must be ready before AjouterService is called.
    ViderService(*TableServices);
    TableServices->Matiere = Matiere;
    TableServices->Professeur = Professeur;
    return AjouterService(Classe, Groupe) ? NumeroEnregistrement(TableServices) : 0;
  }

  // An assignment linked to a class-level record in a period, with one grade per student given.
  static uint32_t Devoir(uint32_t Service, uint32_t Periode, std::initializer_list<uint32_t> Eleves, TypeDate Date = 45600) {
    // Written straight into the tables, without the model's own operation. The default date 45600
    // lies within the trimester of ChoisirPremierTrimestre, 45537 to 45628.
    auto d = Zero<TypeDevoir>();
    d.Identifiant = static_cast<uint32_t>(++DerniersIdentifiants[SectionDevoirs]);
    d.Service = Service;
    d.Date = Date;
    d.Coefficient = 256;
    uint32_t devoir = Inserer(TableDevoirs, d);
    // The link and the grades need the assignment's record number, so they come after its insert.
    // With no student given, the assignment has a link and no grade.
    Lier(devoir, Service, Periode);
    for (uint32_t e : Eleves) {
      auto n = Zero<TypeNoteDEleve>();
      n.Note = 2560;
      n.Eleve = e;
      n.Devoir = devoir;
      Inserer(TableNotesDEleve, n);
    }
    return devoir;
  }

  // The calendar of the averages tests: trimester 1 chosen (days 45537 to 45628), today day 45600.
  static void ChoisirPremierTrimestre() {
    // The half adds a time of day to day 45600, as a real clock would.
    FixerHorloge([] { return 45600.5; });
    ModeSelectionPeriode = 2;
    TypeNotationCourant = 1;
    PeriodeChoisieParType[1] = 2;
    PeriodeCourante = 1;
    MoyenneParSousMatiere = 0;
    AffichageEcartis = 0;
    DebutAnneeScolaire = 45537;
    // The first three ends rise to 45837, then the last two start again at 45690 and reach the
    // same last day, so the array is not sorted as a whole.
    const TypeDate fins[5] = {45628, 45719, 45837, 45690, 45837};
    std::copy(std::begin(fins), std::end(fins), std::begin(FinsDePeriodes));
  }
  // Undoes ChoisirPremierTrimestre. These settings are global, so without this call a test would
  // hand its calendar and its fixed clock to the next one.
  static void OublierCalendrier() {
    InitialiserSelectionPeriode();
    DebutAnneeScolaire = 0;
    std::fill(std::begin(FinsDePeriodes), std::end(FinsDePeriodes), 0.0);
    FixerHorloge(nullptr);
    MoyenneParSousMatiere = 0;
    AffichageEcartis = 0;
  }

  // Each call inserts one more link, so calling it again ties the same assignment to another
  // service or period.
  static void Lier(uint32_t Devoir, uint32_t Service, uint32_t Periode) {
    auto l = Zero<TypeRelationDevoirService>();
    l.Identifiant = static_cast<uint32_t>(++DerniersIdentifiants[SectionRelationsDevoirService]);
    l.Devoir = Devoir;
    l.Service = Service;
    l.Periode = Periode;
    Inserer(TableRelationsDevoirService, l);
  }

  // Returns a copy, which later moves in the table do not change. The status is not looked at, so
  // the service must exist.
  static TypeService Lire(uint32_t Service) {
    AllerAEnregistrement(TableServices, Service);
    return *TableServices;
  }

  // Moves the table's current record and sets StatutTable; a test that needs either must read it
  // before this call.
  static bool Existe(void* Table, uint32_t Numero) {
    AllerAEnregistrement(Table, Numero);
    return StatutTable == StatutTrouve;
  }

  // The records hanging on a service with the kind given (its per-class parts or its sub-services).
  static std::vector<uint32_t> Enfants(uint32_t Service, uint8_t Genre) {
    std::vector<uint32_t> l;
    PremierEnregistrement(TableServices, 0);
    while (StatutTable > 0) {
      // The last condition leaves out a service whose Parent is its own number, which would
      // otherwise be listed as its own child.
      if (TableServices->Parent == Service && TableServices->EstService == Genre &&
          NumeroEnregistrement(TableServices) != Service)
        l.push_back(NumeroEnregistrement(TableServices));
      EnregistrementSuivant(TableServices, 0);
    }
    return l;
  }
};
