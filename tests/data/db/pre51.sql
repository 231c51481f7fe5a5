-- A working database as it was before version 5.1: no groups table, and People without the
-- four login columns.
CREATE TABLE People (StudentCode TEXT(12), Surname TEXT(50), Forename TEXT(50), Sex TEXT(1), DOB TEXT(8),
  Reasoning INTEGER DEFAULT 0, VerbalIQ INTEGER DEFAULT 0, Reading INTEGER DEFAULT 0, Spelling INTEGER DEFAULT 0,
  Memory INTEGER DEFAULT 0, Reasoning_Date TEXT, VerbalIQ_Date TEXT, Reading_Date TEXT, Spelling_Date TEXT,
  Memory_Date TEXT, Comment TEXT(2000));
CREATE TABLE Customer_Details (Product_Name TEXT(50), Institution TEXT(255), Admin_Password TEXT, Xtra_Integer INTEGER);
CREATE TABLE DigitSpan (StudentCode TEXT(12), R1 TEXT(20), C1 TEXT(20), T1 INTEGER);
INSERT INTO Customer_Details VALUES ('KIVOPLUS', 'Old College', 'oldpass', 1);
INSERT INTO People (StudentCode, Surname, Forename, Sex, DOB, Reasoning, Reasoning_Date, Comment)
  VALUES ('SMIJOH123ABC', 'Smith', 'John', 'M', '05/03/85', 1, '2014-06-02', 'Read slowly');
INSERT INTO People (StudentCode, Surname, Forename, Sex, DOB) VALUES ('OBRANN456XYZ', 'O''Brien', 'Ann', 'F', '17/11/01');
INSERT INTO DigitSpan VALUES ('SMIJOH123ABC', '58', '58', 31);
