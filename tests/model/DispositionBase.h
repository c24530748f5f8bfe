// The layout of a base file by name: the header's fields and the fields of each section's
// records, so that a difference between two bases reads as section, record, field and offset.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <span>
#include <vector>

#include "BaseExemple.h"

// Turns a byte offset in a written base into words that name the place. DecrireDecalage tells
// header bytes from section bytes and, for the latter, walks the sections in number order, sizing
// each from the counters stored in the header. DispositionSection then supplies the name and field
// table of the section reached, and DecrireChamp finds the field holding the byte, calling itself
// for arrays of records. The header table holds literal file offsets, while the record tables take
// theirs from the C++ record types, so they follow a change of those types.
struct Champ {
  const char* Nom;
  // Counted from the start of whatever holds the field: the header, a record, or one element of an
  // array of records.
  std::size_t Decalage;
  // In bytes, for the whole field: an array counts all its elements, so FinsDePeriodes is 40 and
  // not 8.
  std::size_t Taille;
  // 0 means that the field is described as one run of bytes; DecrireChamp tests for it before
  // dividing by this size.
  std::size_t TailleElement;                   // an array of records: the size of one
  // A function rather than a vector, so the nested table is built only when a byte falls in such a
  // field. Null with a nonzero TailleElement means an array of plain values, where the description
  // stops at the index and the octet.
  std::vector<Champ> (*Elements)() = nullptr;  // and their fields
};

// The default state, a null name and no fields, is what DispositionSection returns for a number it
// has no case for.
struct DispositionEnregistrement {
  const char* Nom = nullptr;
  std::vector<Champ> Champs;
};

// Needs an alias T for the record type in the calling scope. The printed name is the member's own
// spelling, so renaming a member renames it in the messages too. The element size is 0, so a
// member entered this way gets no index even if it is an array.
#define CHAMP(f) \
  Champ { #f, offsetof(T, f), sizeof(T::f), 0, nullptr }
// Here f must be an array, since the size of f[0] is the step from one element to the next. The
// offsets given by champs count from the start of an element, not of the record.
#define CHAMP_COMPOSE(f, champs) \
  Champ { #f, offsetof(T, f), sizeof(T::f), sizeof(T::f[0]), champs }

// The 1682 bytes before the sections.
inline const std::vector<Champ>& ChampsEnTete() {
  // The entries leave no gap: each offset is the previous offset plus the previous size, up to
  // 1510 + 172 = 1682. Changing one size therefore means moving every later offset. The three
  // counter arrays hold 172 / 4 = 43 values each, one for each case of DispositionSection. The
  // table is built on the first call and shared afterwards.
  static const std::vector<Champ> champs = {
      {"Marque", 0, 2, 0},
      {"Format", 2, 2, 0},
      {"Version", 4, 8, 0},
      {"Proprietaire", 12, 2, 0},
      {"IdentifiantBase", 14, 2, 0},
      {"ModeEcartis", 16, 2, 0},
      {"EcartHaut", 18, 2, 0},
      {"EcartBas", 20, 2, 0},
      {"AutoriserImprBulletin", 22, 2, 0},
      {"NomFichierDOS", 24, 2, 0},
      {"MasquerAutresProfs", 26, 2, 0},
      {"MoyenneParSousMatiere", 28, 2, 0},
      {"AutoriserEditionOrientation", 30, 2, 0},
      {"Reserve", 32, 36, 0},
      {"NomBaseOrigine", 68, 41, 0},
      {"Zeros", 109, 16, 0},
      {"DebutAnneeScolaire", 125, 8, 0},
      {"DebutPeriodeAffichee", 133, 8, 0},
      {"FinPeriodeAffichee", 141, 8, 0},
      {"FinsDePeriodes", 149, 40, 8},
      {"DemiJourneesOuvrees", 189, 14, 1},
      {"NomEtablissement", 203, 256, 0},
      {"PeriodeChoisieParType", 459, 20, 4},
      {"EnTeteDocuments", 479, 624, 0},
      {"ModesConsultation", 1103, 50, 25},
      {"AnneeScolaire", 1153, 13, 0},
      {"NombresEnregistrements", 1166, 172, 4},
      {"DerniersIdentifiants", 1338, 172, 4},
      {"DerniersIdentifiantsOrigine", 1510, 172, 4},
  };
  return champs;
}

// Fields of one element of Annees in a student record, with offsets from the start of that
// element.
inline std::vector<Champ> ChampsAnneeEleve() {
  using T = TypeAnneeEleve;
  return {CHAMP(MEF), CHAMP(Etablissement), CHAMP(Regime), CHAMP(Classe), CHAMP(Redoublant), CHAMP(Remplissage)};
}
// Fields of one element of Parties in a guardian record. Nom here is the person's own field,
// printed after the index as in "Parties[1].Nom".
inline std::vector<Champ> ChampsPartieResponsable() {
  using T = TypePartieResponsable;
  return {CHAMP(Nom),        CHAMP(Prenoms), CHAMP(Adresse1),     CHAMP(Adresse2),
          CHAMP(CodePostal), CHAMP(Ville),   CHAMP(Situation),    CHAMP(Categorie),
          CHAMP(Civilite),   CHAMP(AucunSecondResponsable), CHAMP(Destinataire), CHAMP(Remplissage)};
}
// Shared by the two arrays of a Bulletins record, RubriquesProfesseurs and RubriquesConseil; the
// outer field name tells them apart in the message.
inline std::vector<Champ> ChampsRubriqueBulletin() {
  using T = TypeRubriqueBulletin;
  // Periodes is entered with CHAMP, so a byte in it is given as an octet from its start, without
  // an index.
  return {CHAMP(Libelle), CHAMP(Affichee), CHAMP(Periodes)};
}

// The name and the fields of the records of a section.
inline DispositionEnregistrement DispositionSection(int32_t Section) {
  // Each case has its own braces because each declares its own T, which CHAMP reads. A new section
  // needs a case here with every member of its record: a member left out would have its bytes
  // reported as outside the fields. The order of the fields in a list does not matter to the
  // search.
  switch (Section) {
    case SectionCivilites: {
      using T = TypeCivilite;
      // Filler is listed like any other field, so a difference that lies only in unused bytes is
      // named as such.
      return {"Civilites", {CHAMP(Identifiant), CHAMP(Libelle), CHAMP(Remplissage)}};
    }
    case SectionNiveaux: {
      using T = TypeNiveau;
      return {"Niveaux", {CHAMP(Identifiant), CHAMP(Nom), CHAMP(Remplissage)}};
    }
    case SectionBulletins: {
      using T = TypeBulletin;
      // Records with several runs of filler number them, so Remplissage1 and Remplissage2 point to
      // different places in the record.
      return {"Bulletins",
              {CHAMP(Identifiant),
               CHAMP(Nom),
               CHAMP(Remplissage1),
               CHAMP(NombreRubriquesProfesseurs),
               CHAMP_COMPOSE(RubriquesProfesseurs, ChampsRubriqueBulletin),
               CHAMP(Remplissage2),
               CHAMP(NombreRubriquesGenerales),
               CHAMP(NombreRubriquesOrientation),
               CHAMP_COMPOSE(RubriquesConseil, ChampsRubriqueBulletin),
               CHAMP(AfficherMoyennesInfSup),
               CHAMP(AfficherNombreDevoirs),
               CHAMP(AfficherEnseignants),
               CHAMP(AfficherMoyenneGenerale),
               CHAMP(AfficherCoefficients),
               CHAMP(AfficherSignataire),
               CHAMP(AfficherEffectif),
               CHAMP(AfficherRedoublant),
               CHAMP(AfficherAbsences),
               CHAMP(AfficherNaissance),
               CHAMP(ImprimerAdresseResponsable),
               CHAMP(EnTeteDesParametres),
               CHAMP(Portrait),
               CHAMP(AfficherProfesseurPrincipal),
               CHAMP(AfficherDate),
               CHAMP(AfficherDateConseil),
               CHAMP(FonctionSignataire),
               CHAMP(NomEnTete)}};
    }
    case SectionProfesseurs: {
      using T = TypeProfesseur;
      return {"Professeurs",
              {CHAMP(Identifiant), CHAMP(Extrait), CHAMP(Nom), CHAMP(Prenom), CHAMP(Remplissage), CHAMP(Civilite),
               CHAMP(Generation), CHAMP(MotDePasse)}};
    }
    case SectionClasses: {
      using T = TypeClasse;
      return {"Classes",
              {CHAMP(Identifiant), CHAMP(Extraite), CHAMP(Visible), CHAMP(Nom), CHAMP(TypeNotation), CHAMP(Bulletin),
               CHAMP(Niveau), CHAMP(ProfesseurPrincipal), CHAMP(ClassePersonnalisee), CHAMP(Remplissage),
               CHAMP(DatesConseil)}};
    }
    case SectionGroupes: {
      using T = TypeGroupe;
      return {"Groupes", {CHAMP(Identifiant), CHAMP(Nom), CHAMP(Extrait), CHAMP(Visible), CHAMP(TypeNotation)}};
    }
    case SectionMetaMatieres: {
      using T = TypeMetaMatiere;
      return {"MetaMatieres", {CHAMP(Identifiant), CHAMP(Nom), CHAMP(Remplissage), CHAMP(Couleur)}};
    }
    case SectionSurMatieres: {
      using T = TypeSurMatiere;
      return {"SurMatieres", {CHAMP(Identifiant), CHAMP(Libelle), CHAMP(Reserve)}};
    }
    case SectionMatieres: {
      using T = TypeMatiere;
      return {"Matieres",
              {CHAMP(Identifiant), CHAMP(Code), CHAMP(Libelle), CHAMP(Extraite), CHAMP(Remplissage), CHAMP(Couleur),
               CHAMP(MetaMatiere)}};
    }
    case SectionSousMatieres: {
      using T = TypeSousMatiere;
      return {"SousMatieres",
              {CHAMP(Identifiant), CHAMP(Matiere), CHAMP(Libelle), CHAMP(Supprimee), CHAMP(Remplissage)}};
    }
    case SectionRelationsNiveauMetaMatiere: {
      using T = TypeRelationNiveauMetaMatiere;
      return {"RelationsNiveauMetaMatiere",
              {CHAMP(Identifiant), CHAMP(Niveau), CHAMP(MetaMatiere), CHAMP(Position), CHAMP(Affichee),
               CHAMP(Remplissage)}};
    }
    case SectionRelationsProfMetaMatiere: {
      using T = TypeRelationProfMetaMatiere;
      return {"RelationsProfMetaMatiere",
              {CHAMP(Identifiant), CHAMP(Professeur), CHAMP(MetaMatiere), CHAMP(Niveau), CHAMP(SommeMoyennes),
               CHAMP(SommeEcartsHaut), CHAMP(SommeEcartsBas), CHAMP(SommeCoefficients)}};
    }
    case SectionMEF: {
      using T = TypeMEF;
      return {"MEF",
              {CHAMP(Identifiant), CHAMP(LibelleCourt1), CHAMP(LibelleCourt2), CHAMP(LibelleLong), CHAMP(Remplissage)}};
    }
    case SectionRelationsClasseMEF: {
      using T = TypeRelationClasseMEF;
      return {"RelationsClasseMEF", {CHAMP(Identifiant), CHAMP(Classe), CHAMP(MEF)}};
    }
    case SectionRelationsMatiereMEF: {
      using T = TypeRelationMatiereMEF;
      return {"RelationsMatiereMEF",
              {CHAMP(Identifiant), CHAMP(Matiere), CHAMP(MEF), CHAMP(Drapeau), CHAMP(Remplissage)}};
    }
    case SectionEtablissements: {
      using T = TypeEtablissement;
      return {"Etablissements",
              {CHAMP(Identifiant), CHAMP(Code), CHAMP(Sigle), CHAMP(Nom), CHAMP(Lieu), CHAMP(Remplissage)}};
    }
    case SectionPays: {
      using T = TypePays;
      return {"Pays", {CHAMP(Identifiant), CHAMP(Code), CHAMP(Nom), CHAMP(Nationalite), CHAMP(Remplissage)}};
    }
    case SectionDepartements: {
      using T = TypeDepartement;
      return {"Departements", {CHAMP(Identifiant), CHAMP(Code), CHAMP(Nom)}};
    }
    case SectionLieux: {
      using T = TypeLieu;
      return {"Lieux", {CHAMP(Identifiant), CHAMP(Departement), CHAMP(Pays), CHAMP(Nom), CHAMP(Remplissage)}};
    }
    case SectionEnumerations: {
      using T = TypeEnumeration;
      // Genre separates the lists that share this section; EcoleReferentiels, for one, files its
      // values under 0 to 3.
      return {"Enumerations", {CHAMP(Identifiant), CHAMP(Libelle), CHAMP(Genre), CHAMP(Remplissage)}};
    }
    case SectionSituations: {
      using T = TypeSituation;
      return {"Situations", {CHAMP(Identifiant), CHAMP(Code), CHAMP(Libelle), CHAMP(Remplissage)}};
    }
    case SectionResponsables: {
      using T = TypeResponsable;
      // The nested table makes a byte of the second guardian read as "Parties[1].Ville" instead of
      // a bare octet in a long array.
      return {"Responsables",
              {CHAMP(Identifiant), CHAMP(EnfantsACharge), CHAMP(EnfantsSecondDegre), CHAMP(EnfantsEtablissement),
               CHAMP_COMPOSE(Parties, ChampsPartieResponsable)}};
    }
    case SectionEleves: {
      using T = TypeEleve;
      // Annees is the one nested array here; a byte in it reads for instance as "champ
      // Annees[1].Classe, octet 0".
      return {"Eleves",
              {CHAMP(Identifiant),
               CHAMP(Nom),
               CHAMP(Prenoms),
               CHAMP(NumeroNational),
               CHAMP(Remplissage1),
               CHAMP(DateNaissance),
               CHAMP(LieuNaissance),
               CHAMP(Nationalite),
               CHAMP(Sexe),
               CHAMP(Remplissage2),
               CHAMP_COMPOSE(Annees, ChampsAnneeEleve),
               CHAMP(DateEntree),
               CHAMP(Statut),
               CHAMP(DernierEtablissement),
               CHAMP(Responsable),
               CHAMP(ValeurResponsable1),
               CHAMP(ValeurResponsable2),
               CHAMP(Orphelin),
               CHAMP(PupilleNation),
               CHAMP(Remplissage3),
               CHAMP(NumeroExterne)}};
    }
    case SectionTelephonesEleve: {
      using T = TypeTelephoneEleve;
      return {"TelephonesEleve",
              {CHAMP(Identifiant), CHAMP(Eleve), CHAMP(Rang), CHAMP(Identite), CHAMP(TelephonePersonnel),
               CHAMP(TelephoneProfessionnel)}};
    }
    case SectionRelationsMatiereEleve: {
      using T = TypeRelationMatiereEleve;
      return {"RelationsMatiereEleve",
              {CHAMP(Identifiant), CHAMP(Annee), CHAMP(Remplissage), CHAMP(Matiere), CHAMP(Eleve), CHAMP(Rang)}};
    }
    case SectionRelationsClasseEleve: {
      using T = TypeRelationClasseEleve;
      return {"RelationsClasseEleve", {CHAMP(Identifiant), CHAMP(Classe), CHAMP(Eleve), CHAMP(Fin)}};
    }
    case SectionPeriodes: {
      using T = TypePeriode;
      return {"Periodes",
              {CHAMP(Identifiant), CHAMP(Nom), CHAMP(TypeNotation), CHAMP(Rang), CHAMP(Libre), CHAMP(Cloturee),
               CHAMP(Remplissage)}};
    }
    case SectionServices: {
      using T = TypeService;
      return {"Services",
              {CHAMP(Identifiant),
               CHAMP(EstService),
               CHAMP(Supprime),
               CHAMP(Regroupee),
               CHAMP(AfficherSousServices),
               CHAMP(AfficherMoyenneDiscipline),
               CHAMP(AfficherMoyenneRegroupement),
               CHAMP(Optionnel),
               CHAMP(Visible),
               CHAMP(Parent),
               CHAMP(Rattachement),
               CHAMP(SurMatiere),
               CHAMP(Matiere),
               CHAMP(Professeur),
               CHAMP(Classe),
               CHAMP(Groupe),
               CHAMP(RelationMatiereMEF),
               CHAMP(Ordre),
               CHAMP(SousOrdre),
               CHAMP(Coefficient),
               CHAMP(Remplissage)}};
    }
    case SectionRelationsPeriodeService: {
      using T = TypeRelationPeriodeService;
      return {"RelationsPeriodeService",
              {CHAMP(Identifiant), CHAMP(Service), CHAMP(Periode), CHAMP(BonusMalus), CHAMP(Remplissage1),
               CHAMP(PoidsPlusHaute), CHAMP(PoidsPlusBasse), CHAMP(Arrondi), CHAMP(Remplissage2)}};
    }
    case SectionRelationsEleveService: {
      using T = TypeRelationEleveService;
      return {"RelationsEleveService",
              {CHAMP(Identifiant), CHAMP(Eleve), CHAMP(Lien), CHAMP(Note), CHAMP(Remplissage)}};
    }
    case SectionDevoirs: {
      using T = TypeDevoir;
      return {"Devoirs",
              {CHAMP(Identifiant), CHAMP(Service), CHAMP(Date), CHAMP(Coefficient), CHAMP(Texte), CHAMP(Remplissage1),
               CHAMP(Moyenne), CHAMP(EcartHaut), CHAMP(EcartBas), CHAMP(Supprime), CHAMP(Verrouille), CHAMP(Optionnel),
               CHAMP(Remplissage2)}};
    }
    case SectionRelationsDevoirService: {
      using T = TypeRelationDevoirService;
      return {"RelationsDevoirService", {CHAMP(Identifiant), CHAMP(Devoir), CHAMP(Service), CHAMP(Periode)}};
    }
    case SectionRelationsGroupeClasse: {
      using T = TypeRelationGroupeClasse;
      return {"RelationsGroupeClasse", {CHAMP(Identifiant), CHAMP(Groupe), CHAMP(Classe)}};
    }
    case SectionRelationsGroupeEleve: {
      using T = TypeRelationGroupeEleve;
      return {"RelationsGroupeEleve", {CHAMP(Identifiant), CHAMP(Groupe), CHAMP(Eleve)}};
    }
    case SectionNotesDEleve: {
      using T = TypeNoteDEleve;
      // The one record listed without an Identifiant: a grade is tied to its student and
      // assignment by Eleve and Devoir.
      return {"NotesDEleve", {CHAMP(Note), CHAMP(Remplissage), CHAMP(Eleve), CHAMP(Devoir)}};
    }
    case SectionAppreciations: {
      using T = TypeAppreciation;
      return {"Appreciations",
              {CHAMP(Identifiant), CHAMP(Supprimee), CHAMP(Remplissage), CHAMP(Eleve), CHAMP(Service), CHAMP(Periode),
               CHAMP(Rubrique), CHAMP(Texte)}};
    }
    case SectionSimulations: {
      using T = TypeSimulation;
      return {"Simulations", {CHAMP(Identifiant), CHAMP(Nom), CHAMP(LectureSeule), CHAMP(Remplissage)}};
    }
    case SectionCoefficientsGeneraux: {
      using T = TypeCoefficientGeneral;
      return {"CoefficientsGeneraux",
              {CHAMP(Identifiant), CHAMP(Matiere), CHAMP(Simulation), CHAMP(Classe), CHAMP(Coefficient),
               CHAMP(Remplissage)}};
    }
    case SectionRelationsClasseSimulation: {
      using T = TypeRelationClasseSimulation;
      return {"RelationsClasseSimulation", {CHAMP(Identifiant), CHAMP(Simulation), CHAMP(Classe)}};
    }
    case SectionJoursFeries: {
      using T = TypeJourFerie;
      return {"JoursFeries", {CHAMP(Identifiant), CHAMP(Debut), CHAMP(Fin)}};
    }
    case SectionMotifsDAbsence: {
      using T = TypeMotifDAbsence;
      return {"MotifsDAbsence", {CHAMP(Identifiant), CHAMP(Libelle), CHAMP(Remplissage)}};
    }
    case SectionSequencesAbsence: {
      using T = TypeSequenceAbsence;
      return {"SequencesAbsence",
              {CHAMP(Identifiant), CHAMP(Nom), CHAMP(Remplissage1), CHAMP(Debut), CHAMP(Fin), CHAMP(TexteDebut),
               CHAMP(TexteFin), CHAMP(Genre), CHAMP(Remplissage2)}};
    }
    case SectionAbsences: {
      using T = TypeAbsence;
      return {"Absences", {CHAMP(Identifiant), CHAMP(Eleve), CHAMP(Motif), CHAMP(Debut), CHAMP(Fin), CHAMP(Duree)}};
    }
  }
  // No case matched. With an empty field list, DecrireChamp answers "hors des champs" for any
  // offset.
  return {};
}

#undef CHAMP
#undef CHAMP_COMPOSE

// "champ Nom[i].Sous, octet k" for the byte at Decalage of a record laid out as Champs.
inline std::string DecrireChamp(const std::vector<Champ>& Champs, std::size_t Decalage) {
  for (const Champ& c : Champs) {
    // The end is exclusive: FinsDePeriodes covers 149 to 188, and 189 already belongs to
    // DemiJourneesOuvrees.
    if (Decalage < c.Decalage || Decalage >= c.Decalage + c.Taille) continue;
    std::string nom = c.Nom;
    std::size_t reste = Decalage - c.Decalage;
    // Header byte 160 lies 11 bytes into FinsDePeriodes, whose elements take 8: 11 / 8 gives index
    // 1 and 11 % 8 leaves 3, hence "champ FinsDePeriodes[1], octet 3". Indexes count from 0,
    // unlike the record numbers of DecrireDecalage.
    if (c.TailleElement != 0) {
      nom += "[" + std::to_string(reste / c.TailleElement) + "]";
      reste %= c.TailleElement;
      if (c.Elements != nullptr) {
        const std::string interieur = DecrireChamp(c.Elements(), reste);
        // Drops the 6 characters of "champ " from the inner text so the word appears once. This
        // relies on the element's table covering the byte, so that the inner text does start with
        // that word.
        return "champ " + nom + "." + interieur.substr(6);
      }
    }
    // The octet counts from the start of the field, or of the element when an index was added.
    return "champ " + nom + ", octet " + std::to_string(reste);
  }
  // No entry covers the byte, so the octet given is the one from the start of the record.
  return "hors des champs, octet " + std::to_string(Decalage);
}

// Where a byte of a written base lies: a header field, or a section, record and field.
inline std::string DecrireDecalage(std::span<const uint8_t> Octets, std::size_t Decalage) {
  const std::string position = "décalage " + std::to_string(Decalage) + " : ";
  // Header offsets are fixed, so this answer needs nothing from Octets and comes before the length
  // test; it holds even for a truncated file.
  if (Decalage < static_cast<std::size_t>(TailleEnteteBase))
    return position + "en-tête, " + DecrireChamp(ChampsEnTete(), Decalage);
  // Without a whole header there are no counters to read, and the copy below would run past the
  // data.
  if (Octets.size() < static_cast<std::size_t>(TailleEnteteBase)) return position + "après la fin";
  BlocCompteurs nombres;
  // 1166 is the offset of NombresEnregistrements in ChampsEnTete; the two must change together.
  // Copying avoids reading integers in place at an address that may not be aligned for them.
  std::memcpy(&nombres, Octets.data() + 1166, sizeof nombres);
  std::size_t debut = TailleEnteteBase;
  // Sections follow the header and one another without gaps, in number order from 1. Their places
  // depend on the counters alone, so Decalage may lie past the end of Octets and still get a name.
  for (int32_t s = 1; s <= NombreSections; ++s) {
    // The counters are not indexed by section number directly; SlotDeSection gives the position to
    // read.
    const std::size_t taille = static_cast<std::size_t>(DescriptionSection(s).Taille(nombres[SlotDeSection(s)]));
    // Only the upper bound is tested, since earlier turns have already ruled out offsets below
    // debut. A section of size 0 can never match.
    if (Decalage < debut + taille) {
      const std::size_t t = DescriptionSection(s).TailleEnregistrement;
      const DispositionEnregistrement d = DispositionSection(s);
      // Records are numbered from 1. If t were 20, a byte 48 past debut would be in record 48 / 20
      // + 1 = 3, at offset 48 % 20 = 8 within it. The field found is right only if t equals the
      // size of the type used in DispositionSection.
      return position + "section " + std::to_string(s) + " (" + d.Nom + "), enregistrement " +
             std::to_string((Decalage - debut) / t + 1) + ", " + DecrireChamp(d.Champs, (Decalage - debut) % t);
    }
    debut += taille;
  }
  // The offset lies beyond all the records that the counters announce.
  return position + "après la dernière section";
}
