-- An upgrade that stopped half-way: a groups table (in small letters) but no Dob_as_pw column.
CREATE TABLE People (StudentCode TEXT(12), Surname TEXT(50), Forename TEXT(50), Sex TEXT(1), DOB TEXT(8),
  Reasoning INTEGER DEFAULT 0, VerbalIQ INTEGER DEFAULT 0, Reading INTEGER DEFAULT 0, Spelling INTEGER DEFAULT 0,
  Memory INTEGER DEFAULT 0, Comment TEXT(2000));
CREATE TABLE kivo_groups (GroupID NUMBER, GroupName TEXT(50), Password TEXT(50) NULL, Dob_as_pw NUMBER,
  Show_Name NUMBER, XtraField TEXT(50));
INSERT INTO People (StudentCode, Surname, Forename, Sex, DOB) VALUES ('SMIJOH123ABC', 'Smith', 'John', 'M', '05/03/85');
